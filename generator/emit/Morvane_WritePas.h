// The unit text writer: the only way text reaches the generated unit.
//
// It owns indentation (so many copies of the indent unit) and line ends
// (CR LF); bytes pass through unchanged.  Where the text goes is the sink's
// business: the output file in a run, a string in tests.  The emission
// reaches the one writer of a run through the reference WritePas, which a
// TWriterScope installs.
#pragma once

#include <string>
#include <string_view>

#include "Morvane_LineMap.h"
#include "Morvane_TextSink.h"

namespace morvane {

class TWritePas {
 public:
  // `indent`: the indentation step (the indent unit in force, Tab spaces),
  // which must outlive the writer.
  TWritePas(TTextSink& sink, std::string_view indent, TLineMap* map = nullptr)
      : FSink(sink), FIndent(indent), FMap(map) {}

  // What the following text comes from, for the map of unit lines to their
  // sources (kept only when asked for).
  void Source(TSourceFile file, size_t line) {
    if (FMap) FMap->Mark(FSink.Position(), {file, static_cast<uint32_t>(line)});
  }
  bool Mapping() const { return FMap != nullptr; }
  // The class being written: its header line becomes the source, and the
  // source again after a field's part (BackToClass).
  void ClassSource(size_t headerLine) {
    FClassLine = headerLine;
    Source(headerLine);
  }
  void BackToClass() { Source(FClassLine); }
  void Source(size_t definitionLine) {
    Source(definitionLine ? TSourceFile::Definitions : TSourceFile::None, definitionLine);
  }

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
  template <typename... Pieces>
  void PutAt(int indent, const Pieces&... pieces) {
    FSink.Append(indent > 0 ? static_cast<size_t>(indent) : 0, FIndent, pieces...);
  }

  TTextSink& FSink;
  std::string_view FIndent;
  TLineMap* FMap;
  size_t FClassLine = 0;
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

}  // namespace morvane
