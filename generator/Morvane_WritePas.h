// The unit text writer: the only way text reaches the generated unit.
//
// One writer per run, reached through the process-wide reference WritePas;
// it owns indentation (so many copies of the indent unit) and line ends
// (CR LF).  Bytes pass through unchanged.  The unit streams into a temporary
// file beside the output and appears only on Commit(), so a failed run never
// leaves the output empty or half-written.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "Morvane_OutputFile.h"

namespace morvane {

// The indentation step of all generated text: Tab spaces, set by the run.
extern std::string IndentUnit;

class TWritePas {
 public:
  // Writes to the output that belongs to `input_path` (its extension
  // replaced by ".pas").  Fails at once when that cannot be written.
  explicit TWritePas(std::string_view input_path);
  // Collects the text in memory (Text()); Commit() does nothing.
  TWritePas();

  // The output path for an input: "dir/Sample.txt" -> "dir/Sample.pas".
  static std::string OutputPath(std::string_view input_path);

  template <typename... Pieces>
  void WriteLineAt(int indent, const Pieces&... pieces) {
    PutAt(indent, pieces..., "\r\n");
  }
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

  // Makes the written unit the output file (file mode only).
  void Commit();

  const std::string& Text() const { return text_; }

 private:
  // The indent, then the pieces.  Every line of the unit passes here, so
  // the usual case takes room for the whole line at once and copies the
  // pieces into it without further tests.
  // Pieces are literals, whose size is known when compiling (so their copy
  // is a few moves), or texts.
  template <typename... Pieces>
  void PutAt(int indent, const Pieces&... pieces) {
    const size_t indentSize = indent > 0 ? static_cast<size_t>(indent) * IndentUnit.size() : 0;
    if (char* out = Claim(indentSize + (SizeOf(pieces) + ... + size_t{0}))) {
      for (int i = 0; i < indent; ++i) out = Copy(out, std::string_view(IndentUnit));
      ((out = Copy(out, pieces)), ...);
    } else {
      for (int i = 0; i < indent; ++i) Put(IndentUnit);
      (Put(std::string_view(pieces)), ...);
    }
  }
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
  // Most pieces are a few bytes long: copied inline with at most two loads
  // and two stores (overlapping for sizes between the powers of two) rather
  // than by a call.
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
  // Copies n bytes, sizeof(Word) <= n <= 2 * sizeof(Word): the first and the
  // last word of the piece.
  template <typename Word>
  static void CopyPair(char* out, const char* in, size_t n) {
    Word first, last;
    std::memcpy(&first, in, sizeof(Word));
    std::memcpy(&last, in + n - sizeof(Word), sizeof(Word));
    std::memcpy(out, &first, sizeof(Word));
    std::memcpy(out + n - sizeof(Word), &last, sizeof(Word));
  }
  // Room for exactly `size` bytes that the caller fills at once, or nullptr.
  char* Claim(size_t size) { return file_ ? file_->Claim(size) : ClaimText(size); }
  char* ClaimText(size_t size) {
    text_.resize(text_.size() + size);
    return text_.data() + text_.size() - size;
  }
  void Put(std::string_view bytes) {
    if (file_) file_->Write(bytes);
    else text_ += bytes;
  }

  std::unique_ptr<TOutputFile> file_;
  std::string text_;
};

// The writer reference: set by the run right after creating the writer.
extern TWritePas* WritePas;

// A name without its first character: "Fxxx" -> "xxx"; "" for "" or "F".
inline std::string_view ItemName(std::string_view text) {
  return text.empty() ? text : text.substr(1);
}

}  // namespace morvane
