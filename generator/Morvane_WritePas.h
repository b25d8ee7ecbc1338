// The unit text writer: the only way text reaches the generated unit.
//
// One writer per run, reached through the process-wide reference WritePas;
// it owns indentation (so many copies of the indent unit) and line ends
// (CR LF).  Bytes pass through unchanged.  The unit streams into a temporary
// file beside the output and appears only on Commit(), so a failed run never
// leaves the output empty or half-written.
#pragma once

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
    WriteAt(indent, pieces...);
    Put("\r\n");
  }
  template <typename... Pieces>
  void WriteAt(int indent, const Pieces&... pieces) {
    for (int i = 0; i < indent; ++i) Put(IndentUnit);
    (Put(std::string_view(pieces)), ...);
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
