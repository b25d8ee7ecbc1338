// TTextSink: where generated text goes.  A buffer that the writer fills one
// line at a time, passed on (drained) to a file or a string when full.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace morvane {

class TTextSink {
 public:
  TTextSink();
  virtual ~TTextSink() = default;

  TTextSink(const TTextSink&) = delete;
  TTextSink& operator=(const TTextSink&) = delete;

  // Room for exactly `size` bytes at the end of the text, which the caller
  // fills before the next call.  Never fails: a piece larger than the buffer
  // gets a larger buffer.
  char* Claim(size_t size) {
    if (size > static_cast<size_t>(FEnd - FNext)) return ClaimAfterFlush(size);
    char* room = FNext;
    FNext += size;
    return room;
  }

  // Appends `bytes` to the text.
  void Write(std::string_view bytes);

 protected:
  // Drains what the buffer holds and empties it.
  void Flush();

 private:
  // Takes the buffered text; called with the oldest text first.
  virtual void Drain(std::string_view bytes) = 0;
  char* ClaimAfterFlush(size_t size);

  std::unique_ptr<char[]> FBuffer;
  size_t FCapacity;
  char* FNext;
  char* FEnd;
};

// A sink that keeps the text in memory (tests, fuzzing).
class TStringSink : public TTextSink {
 public:
  // The whole text written so far.
  const std::string& Text();

 private:
  void Drain(std::string_view bytes) override { FText.append(bytes); }

  std::string FText;
};

}  // namespace morvane
