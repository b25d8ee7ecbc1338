/*
 * Builds the class model from the definition text and writes the unit's type, implementation and
 * INI sections from it. A line without a leading space is held as a pending header until the next
 * line shows whether that class has fields. Field lines reach the current class through AddField,
 * which also indexes their names and keeps the boolean ones for CheckInitialValues. Writing visits
 * the classes in the order they were read and calls each class's slots in a fixed order.
 */
#include "Morvane_TyperList.h"

#include <algorithm>

#include "Morvane_Error.h"
#include "Morvane_Platform.h"
#include "Morvane_TyperIni.h"
#include "Morvane_WritePas.h"
#include "Morvane_ini.h"

namespace morvane {

TTyperList::TTyperList(bool iniClassSeen) : IniClassSeen(iniClassSeen) {}

void TTyperList::AddClass(std::string className, std::string parentName,
                          std::optional<std::string_view> firstFieldName) {
  // The INI class is recognised by its name, with or without fields of its own. Its two automatic
  // fields come before any field read from the file, passed false and true where ReadFieldLine
  // passes redeclared and notPersisted.
  if (className == cTIniter) {
    IniClassSeen = true;
    auto ini = std::make_unique<TTyperIni>(std::move(className), std::move(parentName));
    FCurrent = ini.get();
    Classes.push_back(std::move(ini));
    AddField(std::make_unique<TFielder>(cFileName, "string", "", false, true));
    AddField(std::make_unique<TFielder>(cSection, "string", "", false, true));
  } else if (!firstFieldName) {
    Classes.push_back(std::make_unique<TTyper>(std::move(className), std::move(parentName)));
    FCurrent = nullptr;
  } else {
    auto fielded = std::make_unique<TFielderList>(std::move(className), std::move(parentName));
    FCurrent = fielded.get();
    Classes.push_back(std::move(fielded));
  }
}

// Ownership of the field moves to the current class, so FCurrent must be set; the pointer kept
// here lives as long as that class holds the field.
void TTyperList::AddField(std::unique_ptr<TFielder> field) {
  FFieldNames.Insert(field->Name());
  if (field->TypeName() == "boolean") FBooleanFields.push_back(field.get());
  FCurrent->AddField(std::move(field));
}

bool TTyperList::ReadDefinitions(const std::string& path) {
  return ReadDefinitionsText(platform::ReadFile(path));
}

bool TTyperList::Fail(size_t lineNumber, std::string why) {
  FFailure = ReadFailure{lineNumber, std::move(why)};
  return false;
}

bool TTyperList::ReadFieldLine(std::string_view line, bool& pending, std::string& pendingName,
                               std::string& pendingParent, size_t lineNumber) {
  const std::string_view indent = IndentUnit;
  const size_t N = indent.size();
  // N must be positive for the indent test that follows. With a two-space unit, "  a:integer;"
  // passes it and "   a:integer;" fails, since the two bytes after its first byte match the unit
  // again.
  if (N == 0) return Fail(lineNumber, "field lines need an indent unit, but Tab is 0 or less");
  // Exactly one indent unit: it is there, and not once more after one blank.
  if (line.substr(0, N) != indent || line.substr(1, N) == indent)
    return Fail(lineNumber, "a field line must start with exactly " + std::to_string(N) +
                                (N == 1 ? " space" : " spaces"));
  // The first colon ends the name and the first semicolon ends the type, so a name holds no colon
  // and a type holds no semicolon.
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return Fail(lineNumber, "no ':' in the field line");

  const size_t semicolon = line.find(';');
  std::string_view name = line.substr(N, colon - N);
  // Example: "  Count:integer;5" gives name "Count", type "integer" and initial value "5"; nothing
  // is trimmed, so blanks stay in each part.
  std::string_view type =
      semicolon != std::string_view::npos && semicolon > colon
          ? line.substr(colon + 1, semicolon - colon - 1)
          : std::string_view{};
  // Without a semicolon the type is empty and the initial value is the whole line.
  std::string_view initial =
      semicolon == std::string_view::npos ? line : line.substr(semicolon + 1);

  if (pending) {
    AddClass(std::move(pendingName), std::move(pendingParent), name);
    pending = false;
  } else if (!FCurrent) {
    return Fail(lineNumber, "field line before the first class header");
  }
  const bool redeclared = HasField(name);
  const bool notPersisted = HasIniClass();
  AddField(std::make_unique<TFielder>(std::string(name), std::string(type), std::string(initial),
                                      redeclared, notPersisted));
  return true;
}

bool TTyperList::ReadDefinitionsText(std::string_view text) {
  bool result = true;
  bool pending = false;
  std::string pendingName, pendingParent;
  size_t lineNumber = 0;
  size_t pos = 0;
  // At most one field per line: the name index never grows while reading.
  FFieldNames.Reserve(FFieldNames.Size() + std::count(text.begin(), text.end(), '\n') + 1);

  // The first line is always read (an empty file is one empty line); the
  // end test follows each line, so a last line without line end counts.
  do {
    const size_t lf = text.find('\n', pos);
    std::string_view line = text.substr(pos, lf == std::string_view::npos ? lf : lf - pos);
    pos = lf == std::string_view::npos ? text.size() : lf + 1;
    // Lines end at LF, and a CR is removed only before an LF, so a last line without a line end
    // keeps a trailing CR.
    if (lf != std::string_view::npos && !line.empty() && line.back() == '\r') line.remove_suffix(1);
    ++lineNumber;

    // A line that does not start with a space is a header. A pending header that no field line
    // followed becomes a class without fields.
    if (line.empty() || line[0] != ' ') {
      // A class header: "TName" or "TName(TParent)"; the parent is what
      // follows the first "(" less the line's last character.
      if (pending) AddClass(std::move(pendingName), std::move(pendingParent), std::nullopt);
      pending = true;
      const size_t paren = line.find('(');
      if (paren == std::string_view::npos) {
        pendingName = line;
        pendingParent.clear();
      } else {
        pendingName = line.substr(0, paren);
        // Example: "TIniter(TOption)" has "(" at byte 7 and 16 bytes in all, so the parent is the
        // 7 bytes from byte 8, "TOption".
        pendingParent = line.substr(paren + 1, line.size() - paren - 2);
      }
    } else if (!ReadFieldLine(line, pending, pendingName, pendingParent, lineNumber)) {
      result = false;
      break;
    }
  } while (pos < text.size());

  // This runs after a failure too, so a pending header still becomes a class.
  if (pending) AddClass(std::move(pendingName), std::move(pendingParent), std::nullopt);
  return result;
}

// Only boolean fields are checked here; the first one whose initial value is rejected stops the
// run with an Error.
void TTyperList::CheckInitialValues(std::string_view inputPath) const {
  for (const TFielder* field : FBooleanFields)
    if (!field->HasValidInitialValue())
      throw Error("%s", std::string(inputPath) + ": field " + field->Name() + ": '" +
                            field->InitialText() + "' is not a valid integer value");
}

void TTyperList::WriteTypeSection() const {
  // Every class gets all four visibility sections, empty or not, and its extra declarations just
  // before its "end;".
  for (const auto& c : Classes) {
    c->WriteClassHeader();
    WritePas->WriteLineAt(2, "private");
    c->WriteFieldDeclarations();
    WritePas->WriteLineAt(2, "protected");
    WritePas->WriteLineAt(2, "published");
    WritePas->WriteLineAt(2, "public");
    c->WriteMethodDeclarations();
    c->WriteExtraDeclarations();
    WritePas->WriteLineAt(1, "end;");
  }
  WritePas->WriteLine("var");
  for (const auto& c : Classes) c->WriteVarDeclaration();
}

void TTyperList::WriteImplementations() const {
  for (const auto& c : Classes) {
    c->WriteMethodBodies();
    c->WriteExtraBodies();
  }
}

namespace {

// The shared frame of the INI read and write methods: head lines of every
// INI-persisting class, then one body that opens the file and handles each
// persisted field.
template <typename Head, typename Items>
void WriteIniMethod(const std::vector<std::unique_ptr<TTyper>>& classes, Head head, Items items) {
  // Member pointers pick the read or the write slots, so one frame serves both methods; every
  // class's head and item slots are called in list order.
  for (const auto& c : classes) ((*c).*head)();
  WritePas->WriteLine("var");
  WritePas->WriteLineAt(1, "IniFile:", cTIniFileMine, ";");
  WritePas->WriteLine("begin");
  WritePas->WriteLineAt(1, "IniFile := ", cTIniFileMine, ".Create(", cFileName, ");");
  WritePas->WriteLine();
  for (const auto& c : classes) ((*c).*items)();
  WritePas->WriteLine();
  WritePas->WriteLineAt(1, "IniFile.Free;");
  WritePas->WriteLine("end;");
}

}  // namespace

void TTyperList::WriteIniRead() const {
  if (IniClassSeen) WriteIniMethod(Classes, &TTyper::WriteIniReadHead, &TTyper::WriteIniReadItems);
}

void TTyperList::WriteIniWrite() const {
  if (IniClassSeen) WriteIniMethod(Classes, &TTyper::WriteIniWriteHead, &TTyper::WriteIniWriteItems);
}

}  // namespace morvane
