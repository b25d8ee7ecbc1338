#include "Morvane_TyperList.h"

#include <algorithm>

#include "Morvane_GeneratedNames.h"
#include "Morvane_FileName.h"
#include "Morvane_Platform.h"
#include "Morvane_TextReader.h"
#include "Morvane_TyperIni.h"
#include "Morvane_WritePas.h"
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

}  // namespace

void TTyperList::AddClass(std::string_view className, std::string_view parentName,
                          std::optional<std::string_view> firstFieldName, size_t line,
                          std::string_view header) {
  FClassSites.push_back({header, line,
                         static_cast<uint32_t>(FFields.size()),
                         className == cTIniter || firstFieldName.has_value(),
                         className == cTIniter});
  if (className == cTIniter) {
    FIniClassSeen = true;
    auto* ini = FArena.New<TTyperIni>(className, parentName, FFields);
    FClasses.push_back(ini);
    FCurrent = ini;
    AddField(cFileName, "string", "");
    AddField(cSection, "string", "");
  } else if (!firstFieldName) {
    FClasses.push_back(FArena.New<TTyper>(className, parentName));
    FCurrent = nullptr;
  } else {
    auto* fielded = FArena.New<TFielderList>(className, parentName, FFields);
    FClasses.push_back(fielded);
    FCurrent = fielded;
  }
}

void TTyperList::AddField(std::string_view name, std::string_view typeName,
                          std::string_view initialText, size_t line, bool hasSemicolon) {
  // No field from the INI-persisting class on is persisted.  Whether it is
  // redeclared is told when the file is read (MarkRedeclared).
  const bool automatic = line == 0;
  FCurrent->AddField(TFielder(name, typeName, initialText, automatic || FIniClassSeen, line));
  FFieldSites.push_back({automatic ? FClassSites.back().FLine : line, TNameIndex::ItemHash(name),
                         hasSemicolon, automatic});
}

void TTyperList::MarkRedeclared(size_t firstField) {
  // A field line's field is redeclared when an earlier field (of an earlier
  // class, or of this one) has its name; an automatic field never is.  The
  // index of names outgrows the cache on a large file: the slots of the
  // names ahead are asked for before their turn.
  for (size_t f = firstField; f < FFields.size(); ++f) {
    if (f + kPrefetchAhead < FFields.size())
      FFieldNames.Prefetch(FFieldSites[f + kPrefetchAhead].FItemHash);
    const TNameIndex::TSeen seen = FFieldNames.Insert(FFields[f].Name(), FFieldSites[f].FItemHash);
    if (seen.FSame && !FFieldSites[f].FAutomatic) FFields[f].MarkRedeclared();
  }
}

void TTyperList::SetCompanion(std::string_view text) {
  FCompanionText.assign(text);
  FCompanion = ScanCompanion(FCompanionText);
}

bool TTyperList::ReadDefinitions(const std::string& path, std::string_view useUnit) {
  FText = platform::ReadFile(path, &FArena);
  FUseUnit = useUnit;
  if (const std::string companion = ChangeFileExt(path, ".const"); platform::FileExists(companion))
    SetCompanion(platform::ReadFile(companion, &FArena));
  return Read();
}

bool TTyperList::ReadDefinitionsText(std::string_view text, std::string_view useUnit,
                                     std::string_view companion) {
  FText.assign(text);
  FUseUnit = useUnit;
  SetCompanion(companion);
  return Read();
}

bool TTyperList::Fail(size_t lineNumber, TDiag kind, std::initializer_list<TArg> args) {
  FDiagnostics.Add(kind, lineNumber, args);
  return false;
}

bool TTyperList::ReadFieldLine(std::string_view line, size_t lineNumber) {
  const std::string_view indent = IndentUnit;
  const size_t width = indent.size();
  if (width == 0) return Fail(lineNumber, TDiag::NoIndentUnit);
  // Exactly one indent unit: it is there, and not once more after one blank.
  if (line.substr(0, width) != indent || line.substr(1, width) == indent)
    return Fail(lineNumber, TDiag::IndentWidth, {width, width == 1 ? "space" : "spaces"});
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
    AddClass(FPending->name, FPending->parent, name, FPending->line, FPending->header);
    FPending.reset();
  } else if (!FCurrent) {
    return Fail(lineNumber, TDiag::FieldBeforeClass);
  }
  AddField(name, type, initial, lineNumber, semicolon != std::string_view::npos);
  return true;
}

bool TTyperList::Read() {
  std::string_view text = FText;
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  const TLineCounts counts = CountLines(text);
  const size_t firstField = FFields.size();
  // The INI class adds two fields of its own.
  FFields.reserve(FFields.size() + counts.FFieldLines + 2);
  FFieldNames.Reserve(FFieldNames.Size() + counts.FFieldLines + 2);
  FClasses.reserve(FClasses.size() + counts.FLineEnds + 1 - counts.FFieldLines);
  FClassSites.reserve(FClassSites.size() + counts.FLineEnds + 1 - counts.FFieldLines);
  FFieldSites.reserve(FFieldSites.size() + counts.FFieldLines + 2);
  // Empty lines after the last line that is not empty are no classes.
  std::string_view lines = text;
  while (lines.ends_with('\n')) {
    lines.remove_suffix(1);
    if (lines.ends_with('\r')) lines.remove_suffix(1);
  }
  if (lines.empty()) {
    FNoClass = true;
    lines = text;
  }

  bool result = true;
  size_t lineNumber = 0;
  // The first line is always read (an empty file is one empty line); the
  // end test follows each line, so a last line without line end counts.
  // Every line is read, so that every malformed one is reported.
  TTextReader reader(lines);
  do {
    const std::string_view line = reader.ReadLine();
    ++lineNumber;

    if (line.empty() || line[0] != ' ') {
      // A class header: "TName" or "TName(TParent)"; the parent is what
      // follows the first "(" less the line's last character.
      if (FPending) AddClass(FPending->name, FPending->parent, std::nullopt, FPending->line,
                             FPending->header);
      const size_t paren = line.find('(');
      if (paren == std::string_view::npos) {
        FPending = Pending{line, {}, lineNumber, line};
      } else {
        FPending = Pending{line.substr(0, paren), line.substr(paren + 1, line.size() - paren - 2),
                           lineNumber, line};
      }
    } else {
      if (!ReadFieldLine(line, lineNumber)) result = false;
    }
  } while (!reader.Eof());

  if (FPending) AddClass(FPending->name, FPending->parent, std::nullopt, FPending->line,
                         FPending->header);
  FPending.reset();
  MarkRedeclared(firstField);
  // The model is complete: the checks read it.
  CheckDefinitions(Definitions(), FDiagnostics);
  CheckCompanion(Definitions(), FCompanion.FFaults, FCompanionDiagnostics);
  return result;
}

void TTyperList::WriteTypeSection() const {
  // Each class's text comes from its header line (for --verify's map).
  const bool mapped = WritePas->Mapping();
  for (size_t i = 0; i < FClasses.size(); ++i) {
    const TTyper* c = FClasses[i];
    if (mapped) WritePas->ClassSource(FClassSites[i].FLine);
    c->WriteClassHeader();
    WritePas->WriteLineAt(2, "private");
    c->WriteFieldDeclarations();
    WritePas->WriteLineAt(2, "protected");
    WritePas->WriteLineAt(2, "published");
    WritePas->WriteLineAt(2, "public");
    c->WriteMethodDeclarations();
    c->WriteExtraDeclarations();
    if (mapped) WritePas->BackToClass();
    WritePas->WriteLineAt(1, "end;");
  }
  if (mapped) WritePas->Source(0);
  WritePas->WriteLine("var");
  for (size_t i = 0; i < FClasses.size(); ++i) {
    if (mapped) WritePas->Source(FClassSites[i].FLine);
    FClasses[i]->WriteVarDeclaration();
  }
  if (mapped) WritePas->Source(0);
}

void TTyperList::WriteImplementations() const {
  const bool mapped = WritePas->Mapping();
  for (size_t i = 0; i < FClasses.size(); ++i) {
    if (mapped) WritePas->ClassSource(FClassSites[i].FLine);
    FClasses[i]->WriteMethodBodies();
    if (mapped) WritePas->BackToClass();
    FClasses[i]->WriteExtraBodies();
  }
  if (mapped) WritePas->Source(0);
}

namespace {

// The shared frame of the INI read and write methods: head lines of every
// INI-persisting class, then one body that opens the file and handles each
// persisted field.
template <typename Head, typename Items>
void WriteIniMethod(std::span<TTyper* const> classes, std::span<const TClassSite> sites, Head head,
                    Items items) {
  const bool mapped = WritePas->Mapping();
  for (size_t i = 0; i < classes.size(); ++i) {
    if (mapped) WritePas->ClassSource(sites[i].FLine);
    ((*classes[i]).*head)();
  }
  WritePas->WriteLine("var");
  WritePas->WriteLineAt(1, kIniFileVariable, ":", cTIniFileMine, ";");
  WritePas->WriteLine("begin");
  WritePas->WriteLineAt(1, kIniFileVariable, " := ", cTIniFileMine, ".", kConstructor, "(", cFileName,
                        ");");
  WritePas->WriteLine();
  for (size_t i = 0; i < classes.size(); ++i) {
    if (mapped) WritePas->ClassSource(sites[i].FLine);
    ((*classes[i]).*items)();
  }
  if (mapped) WritePas->Source(0);
  WritePas->WriteLine();
  WritePas->WriteLineAt(1, kIniFileVariable, ".Free;");
  WritePas->WriteLine("end;");
}

}  // namespace

void TTyperList::WriteIniRead() const {
  if (FIniClassSeen) WriteIniMethod(FClasses, FClassSites, &TTyper::WriteIniReadHead, &TTyper::WriteIniReadItems);
}

void TTyperList::WriteIniWrite() const {
  if (FIniClassSeen) WriteIniMethod(FClasses, FClassSites, &TTyper::WriteIniWriteHead, &TTyper::WriteIniWriteItems);
}

}  // namespace morvane
