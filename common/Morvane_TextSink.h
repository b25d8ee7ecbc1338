// TTextSink: where generated text goes.  A buffer that the writer fills one
// line at a time, passed on (drained) to a file or a string when full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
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

  // Appends `bytes` to the text; bytes larger than the buffer are drained
  // at once, without a copy.
  void Write(std::string_view bytes);

  // How many bytes the text has so far.
  size_t Position() const { return FDrained + static_cast<size_t>(FNext - FBuffer.get()); }

  // Appends `count` copies of `repeated`, then the pieces (string literals
  // or texts): one line of a unit, with one claim.
  template <typename... Pieces>
  void Append(size_t count, std::string_view repeated, const Pieces&... pieces) {
    char* out = Claim(count * repeated.size() + (std::string_view(pieces).size() + ... + size_t{0}));
    for (size_t i = 0; i < count; ++i) out = Copy(out, repeated);
    ((out = Copy(out, std::string_view(pieces))), ...);
  }

 protected:
  // Drains what the buffer holds and empties it.
  void Flush();

 private:
  // Takes the buffered text; called with the oldest text first.
  virtual void Drain(std::string_view bytes) = 0;
  char* ClaimAfterFlush(size_t size);

  // Every line of a unit passes through Append, as pieces of a few bytes
  // each: they are copied inline with at most two loads and two stores
  // (overlapping for sizes between the powers of two) rather than by a call,
  // which earns about a tenth of the run at 100k fields.
  static char* Copy(char* out, std::string_view text) {
    const char* in = text.data();
    const size_t n = text.size();
    if (n >= 8) {
      if (n <= 16) CopyPair<uint64_t>(out, in, n);
      else std::memcpy(out, in, n);
    } else if (n >= 4) {
      CopyPair<uint32_t>(out, in, n);
    } else if (n > 0) {
      out[0] = in[0];
      out[n / 2] = in[n / 2];
      out[n - 1] = in[n - 1];
    }
    return out + n;
  }
  // Copies n bytes, sizeof(Word) <= n <= 2 * sizeof(Word): the first and the
  // last word of the text.
  template <typename Word>
  static void CopyPair(char* out, const char* in, size_t n) {
    Word first, last;
    std::memcpy(&first, in, sizeof(Word));
    std::memcpy(&last, in + n - sizeof(Word), sizeof(Word));
    std::memcpy(out, &first, sizeof(Word));
    std::memcpy(out + n - sizeof(Word), &last, sizeof(Word));
  }

  std::unique_ptr<char[]> FBuffer;
  size_t FCapacity;
  char* FNext;
  char* FEnd;
  size_t FDrained = 0;  // bytes passed on before the buffer's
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
