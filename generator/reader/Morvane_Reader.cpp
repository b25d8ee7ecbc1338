#include "Morvane_Reader.h"

#include <algorithm>
#include <optional>

#include "Morvane_Pascal.h"
#include "Morvane_TextReader.h"
#include "Morvane_ini.h"

namespace morvane {

namespace {

// The line ends of `text`, and the lines that start with a blank (how many
// fields the file can add), in one pass.
struct TLineCounts {
  size_t FLineEnds = 0;
  size_t FFieldLines = 0;
};
TLineCounts CountLines(std::string_view text) {
  TLineCounts counts;
  counts.FFieldLines = text.starts_with(' ') ? 1 : 0;
  const size_t n = text.size();
  const char* bytes = text.data();
  // Without branches, and in 32-bit counters (over at most 2 GiB at a
  // time), so that the compiler takes many bytes at once: less than half
  // the instructions of 64-bit counters.
  for (size_t start = 0; start + 1 < n;) {
    const size_t stop = std::min(n - 1, start + (size_t{1} << 31));
    uint32_t ends = 0, fieldLines = 0;
    for (size_t i = start; i < stop; ++i) {
      ends += bytes[i] == '\n';
      fieldLines += (bytes[i] == '\n') & (bytes[i + 1] == ' ');
    }
    counts.FLineEnds += ends;
    counts.FFieldLines += fieldLines;
    start = stop;
  }
  if (n > 0) counts.FLineEnds += bytes[n - 1] == '\n';
  return counts;
}

// A line that makes nothing: empty, blanks only, or a comment ("//" after
// any blanks).  Most lines start with a letter or an indent and a letter:
// one look settles them.
bool IsSkippedLine(std::string_view line) {
  if (!line.empty() && line[0] != ' ' && line[0] != '\t' && line[0] != '/') return false;
  const size_t first = line.find_first_not_of(" \t");
  return first == std::string_view::npos || line.substr(first).starts_with("//");
}

// One reading: the class header waiting for its first field line or the
// next header.
class TReader {
 public:
  TReader(TTyperList& list, TDiagnostics& out) : FList(list), FOut(out) {}

  TReadResult Read(std::string_view text);

 private:
  // Reads one field line into the current class; false when malformed.
  bool ReadFieldLine(std::string_view line, size_t lineNumber);
  // The pending header becomes a class (with fields when `firstFieldName`).
  void AddPending(std::optional<std::string_view> firstFieldName) {
    FList.AddClass(FPending->name, FPending->parent, firstFieldName, FPending->line,
                   FPending->header);
    FPending.reset();
  }
  // Reports a malformed line.
  bool Fail(size_t lineNumber, TDiag kind, std::initializer_list<TArg> args = {}) {
    FOut.Add(kind, lineNumber, args);
    return false;
  }

  TTyperList& FList;
  TDiagnostics& FOut;
  struct Pending {
    std::string_view name, parent;
    size_t line;
    std::string_view header;
  };
  std::optional<Pending> FPending;
};

bool TReader::ReadFieldLine(std::string_view line, size_t lineNumber) {
  const std::string_view indent = IndentUnit;
  const size_t width = indent.size();
  if (width == 0) return Fail(lineNumber, TDiag::NoIndentUnit);
  // Exactly one indent unit: it is there, and not once more after one blank.
  if (line.substr(0, width) != indent || line.substr(1, width) == indent)
    return Fail(lineNumber, TDiag::IndentWidth, {width, width == 1 ? TWord::Space : TWord::Spaces});
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return Fail(lineNumber, TDiag::NoColon);

  const size_t semicolon = line.find(';');
  const std::string_view name = line.substr(width, colon - width);
  const std::string_view type = semicolon != std::string_view::npos && semicolon > colon
                                    ? line.substr(colon + 1, semicolon - colon - 1)
                                    : std::string_view{};
  const std::string_view initial =
      semicolon == std::string_view::npos ? line : line.substr(semicolon + 1);

  if (FPending) {
    AddPending(name);
  } else if (!FList.TakesFields()) {
    return Fail(lineNumber, TDiag::FieldBeforeClass);
  }
  FList.AddField(name, type, initial, lineNumber, semicolon != std::string_view::npos);
  return true;
}

TReadResult TReader::Read(std::string_view text) {
  TReadResult result;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const TLineCounts counts = CountLines(text);
  const size_t firstField = FList.Fields().size();
  // The INI class adds two fields of its own.
  FList.Reserve(counts.FFieldLines + 2, counts.FLineEnds + 1 - counts.FFieldLines);
  result.FEncoding = EncodingOf(text);

  bool anyLine = false;
  size_t lineNumber = 0;
  // The first line is always read (an empty file is one empty line); the
  // end test follows each line, so a last line without line end counts.
  // Every line is read, so that every malformed one is reported.
  TTextReader reader(text);
  do {
    const std::string_view line = reader.ReadLine();
    ++lineNumber;
    // Blank lines and "//" comments stand anywhere and make nothing.
    if (IsSkippedLine(line)) continue;
    anyLine = true;

    if (line[0] != ' ') {
      // A class header: "TName" or "TName(TParent)"; the parent is what
      // follows the first "(" less the line's last character.
      if (FPending) AddPending(std::nullopt);
      const size_t paren = line.find('(');
      if (paren == std::string_view::npos) {
        FPending = Pending{line, {}, lineNumber, line};
      } else {
        FPending = Pending{line.substr(0, paren), line.substr(paren + 1, line.size() - paren - 2),
                           lineNumber, line};
      }
    } else {
      if (!ReadFieldLine(line, lineNumber)) result.FWellFormed = false;
    }
  } while (!reader.Eof());

  if (FPending) AddPending(std::nullopt);
  result.FNoClass = !anyLine;
  FList.MarkRedeclared(firstField);
  return result;
}

}  // namespace

TReadResult ReadDefinitions(TTyperList& list, std::pmr::string text, TDiagnostics& out) {
  return TReader(list, out).Read(list.KeepText(std::move(text)));
}

}  // namespace morvane
