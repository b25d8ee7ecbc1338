// The unit text writer: the only way text reaches the generated unit.
//
// It owns indentation (so many copies of the indent unit) and line ends
// (CR LF); bytes pass through unchanged.  Where the text goes is the sink's
// business: the output file in a run, a string in tests.  The emission
// reaches the one writer of a run through the reference WritePas, which a
// TWriterScope installs.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "Morvane_TextSink.h"

namespace morvane {

// The indentation step of all generated text: Tab spaces (ApplySettings).
extern std::string IndentUnit;

class TWritePas {
 public:
  explicit TWritePas(TTextSink& sink) : FSink(sink) {}

  // The output path for an input: "dir/Sample.txt" -> "dir/Sample.pas".
  static std::string OutputPath(std::string_view inputPath);

  // `indent` indent units (none when 0 or less), the pieces, CR LF.
  template <typename... Pieces>
  void WriteLineAt(int indent, const Pieces&... pieces) {
    PutAt(indent, pieces..., "\r\n");
  }
  // The same without the line end: the next write continues the line.
  template <typename... Pieces>
  void WriteAt(int indent, const Pieces&... pieces) {
    PutAt(indent, pieces...);
  }
  template <typename... Pieces>
  void WriteLine(const Pieces&... pieces) {
    WriteLineAt(0, pieces...);
  }
  template <typename... Pieces>
  void Write(const Pieces&... pieces) {
    WriteAt(0, pieces...);
  }

 private:
  // One claim per call: the size of the indent and all pieces, then copies.
  template <typename... Pieces>
  void PutAt(int indent, const Pieces&... pieces) {
    const size_t levels = indent > 0 ? static_cast<size_t>(indent) : 0;
    const std::string_view unit = IndentUnit;
    char* out = FSink.Claim(levels * unit.size() + (SizeOf(pieces) + ... + size_t{0}));
    for (size_t i = 0; i < levels; ++i) out = Copy(out, unit);
    ((out = Copy(out, pieces)), ...);
  }

  // A literal's size is known when compiling, so its copy is a few moves.
  template <size_t N>
  static constexpr size_t SizeOf(const char (&)[N]) {
    return N - 1;
  }
  static size_t SizeOf(std::string_view text) { return text.size(); }
  template <size_t N>
  static char* Copy(char* out, const char (&literal)[N]) {
    std::memcpy(out, literal, N - 1);
    return out + N - 1;
  }
  static char* Copy(char* out, std::string_view bytes) {
    const char* in = bytes.data();
    const size_t n = bytes.size();
    if (n >= 8) {
      if (n <= 16) {
        CopyPair<uint64_t>(out, in, n);
      } else {
        std::memcpy(out, in, n);
      }
    } else if (n >= 4) {
      CopyPair<uint32_t>(out, in, n);
    } else if (n > 0) {
      out[0] = in[0];
      out[n / 2] = in[n / 2];
      out[n - 1] = in[n - 1];
    }
    return out + n;
  }
  template <typename Word>
  static void CopyPair(char* out, const char* in, size_t n) {
    Word first, last;
    std::memcpy(&first, in, sizeof(Word));
    std::memcpy(&last, in + n - sizeof(Word), sizeof(Word));
    std::memcpy(out, &first, sizeof(Word));
    std::memcpy(out + n - sizeof(Word), &last, sizeof(Word));
  }

  TTextSink& FSink;
};

// The writer reference: the run's one writer while a TWriterScope lives.
extern TWritePas* WritePas;

// Installs `writer` as the writer reference and clears the reference again
// on every way out of the scope.
class TWriterScope {
 public:
  explicit TWriterScope(TWritePas& writer) { WritePas = &writer; }
  ~TWriterScope() { WritePas = nullptr; }

  TWriterScope(const TWriterScope&) = delete;
  TWriterScope& operator=(const TWriterScope&) = delete;
};

// A name without its first character: "Fxxx" -> "xxx"; "" for "" or "F".
inline std::string_view ItemName(std::string_view text) {
  return text.empty() ? text : text.substr(1);
}

}  // namespace morvane
