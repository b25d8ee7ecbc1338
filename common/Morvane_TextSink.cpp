#include "Morvane_TextSink.h"

#include <cstring>

namespace morvane {

namespace {

// Large enough that a unit of any size costs few system calls, small enough
// to stay in the processor's caches while it fills.
constexpr size_t kBufferSize = 256 * 1024;

}  // namespace

TTextSink::TTextSink()
    : FBuffer(std::make_unique_for_overwrite<char[]>(kBufferSize)),
      FCapacity(kBufferSize),
      FNext(FBuffer.get()),
      FEnd(FNext + FCapacity) {}

void TTextSink::Write(std::string_view bytes) {
  if (bytes.size() > FCapacity) {
    // Larger than the buffer (a settings file kept as it was read): passed
    // on as it is, rather than through a buffer of its size.
    Flush();
    FDrained += bytes.size();
    Drain(bytes);
    return;
  }
  if (!bytes.empty()) std::memcpy(Claim(bytes.size()), bytes.data(), bytes.size());
}

void TTextSink::Flush() {
  const size_t used = static_cast<size_t>(FNext - FBuffer.get());
  FNext = FBuffer.get();
  FDrained += used;
  if (used > 0) Drain(std::string_view(FBuffer.get(), used));
}

char* TTextSink::ClaimAfterFlush(size_t size) {
  Flush();
  // A line longer than the buffer (a definition file with huge names):
  // a buffer of its size, kept for the rest of the text.
  if (size > FCapacity) {
    FBuffer = std::make_unique_for_overwrite<char[]>(size);
    FCapacity = size;
    FNext = FBuffer.get();
  }
  FEnd = FBuffer.get() + FCapacity;
  char* room = FNext;
  FNext += size;
  return room;
}

const std::string& TStringSink::Text() {
  Flush();
  return FText;
}

}  // namespace morvane
