// The part of the platform layer that standard C covers on every system:
// the console streams.
#include <cerrno>
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Morvane_Error.h"
#include "Morvane_Platform.h"

namespace morvane::platform {

namespace {

void WriteAll(std::FILE* stream, std::string_view bytes, const char* name) {
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size())
    ThrowIoError(name, "cannot write", errno);
}

}  // namespace

void WriteStdout(std::string_view bytes) { WriteAll(stdout, bytes, "standard output"); }

void WriteStderr(std::string_view bytes) {
  WriteAll(stderr, bytes, "standard error");
  std::fflush(stderr);
}

void FlushStdout() {
  if (std::fflush(stdout) != 0) ThrowIoError("standard output", "cannot write", errno);
}

void TLineCutter::Add(const char* data, size_t size) {
  for (size_t at = 0; at < size;) {
    const char* end = static_cast<const char*>(std::memchr(data + at, '\n', size - at));
    const size_t upTo = end ? static_cast<size_t>(end - data) : size;
    if (!FDropping) {
      const size_t room = kLongestLine - FPending.size();
      FPending.append(data + at, std::min(room, upTo - at));
      if (upTo - at > room) FDropping = true;
    }
    at = upTo;
    if (end) {
      Flush();
      ++at;
    }
  }
}

void TLineCutter::Flush() {
  if (FLine) FLine(FPending);
  FPending.clear();
  FDropping = false;
}

void TLineCutter::End() {
  if (!FPending.empty() || FDropping) Flush();
}

}  // namespace morvane::platform
