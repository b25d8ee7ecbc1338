#include "Morvane_Diagnostics.h"

#include <algorithm>
#include <array>
#include <optional>

#include "Morvane_Fielder.h"
#include "Morvane_TextReader.h"
#include "Morvane_WritePas.h"
#include "Morvane_ini.h"

namespace morvane {

namespace {

// "text" in double quotes, as the messages show names and values; a CR
// (which no line end took) shows as \r, so that a message stays one line.
std::string Quoted(std::string_view text) {
  std::string quoted;
  quoted.reserve(text.size() + 2);
  quoted += '"';
  for (char c : text) {
    if (c == '\r') quoted += "\\r";
    else quoted += c;
  }
  quoted += '"';
  return quoted;
}

// The first letter of a name is not part of the generated identifiers.
std::string_view Item(std::string_view name) { return ItemName(name); }

// Can `a` and `b`, not empty, be the same name?  One look at their first
// letters, ahead of SameName (bit 5 is the letter case).
bool SameFirstLetter(std::string_view a, std::string_view b) {
  return ((a[0] ^ b[0]) & ~0x20) == 0;
}

bool StartsWithName(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         (prefix.empty() || SameFirstLetter(text, prefix)) &&
         SameName(text.substr(0, prefix.size()), prefix);
}

// Can a quoted text be assigned to a field of this type word although it is
// none of the text types?  Then an unknown type word is not worth a warning.
bool TakesQuotedText(std::string_view typeWord, std::string_view value) {
  for (std::string_view t : {"char", "ansichar", "widechar", "unicodechar"})
    if (SameName(typeWord, t)) return value.size() == 1;
  for (std::string_view t : {"pchar", "pansichar", "pwidechar", "variant", "olevariant"})
    if (SameName(typeWord, t)) return true;
  return false;
}

std::string_view KindWord(TTypeKind kind) {
  switch (kind) {
    case TTypeKind::Whole: return "whole-number";
    case TTypeKind::Real: return "real-number";
    default: return "";
  }
}

// True or False, which the initialisation of boolean fields uses.
bool IsTruthName(std::string_view name) {
  return SameName(name, "True") || SameName(name, "False");
}

// The names that the INI methods use besides the fields: a local variable,
// the INI file class, the routines that make the default file name.
bool IsIniCodeName(std::string_view name) {
  // Most names are let go by their length.
  switch (name.size()) {
    case 7: case 8: case 12: case 13: case 14: case 15: break;
    default: if (name.size() != cTIniFileMine.size()) return false;
  }
  for (std::string_view used : {std::string_view("IniFile"), std::string_view("ParamStr"),
                                std::string_view("ChangeFileExt"),
                                std::string_view("ExpandFileName"),
                                std::string_view("ExtractFileName"), std::string_view(cTIniFileMine)})
    if (SameName(name, used)) return true;
  return false;
}

// The longest name the compiler tells apart, and how much of a longer one
// a message shows.
constexpr size_t kLongestName = 127;
// A class of a longer name stops Free Pascal 3.2.2 with an internal error
// (whatever the unit's name).
constexpr size_t kLongestClassName = 119;
constexpr size_t kShownOfLongName = 32;

// The classes that the generated uses clause provides to derive from.
bool IsKnownParent(std::string_view name, std::string_view useUnit) {
  if (SameName(name, cTIniFileMine)) return true;
  const bool shipped = SameName(useUnit, "Morvane_common");
  const TUnitName* unit = FindUnitName(name);
  return unit && unit->FKind == TUnitNameKind::Class && (!unit->FShippedOnly || shipped);
}

// Another unit than the shipped one in the uses clause: it may declare
// anything.
bool UsesOtherUnit(std::string_view useUnit) {
  return !useUnit.empty() && !SameName(useUnit, "Morvane_common");
}

}  // namespace

// --- TDiagnostics -------------------------------------------------------------

TDiagnostics::~TDiagnostics() {
  for (const TDiagnostic& d : FItems)
    FMemory->deallocate(const_cast<char*>(d.FText.data()), d.FText.size() + 1, 1);
}

void TDiagnostics::Add(size_t line, bool error, bool malformed,
                       std::initializer_list<std::string_view> pieces) {
  size_t size = 0;
  for (std::string_view piece : pieces) size += piece.size();
  char* kept = static_cast<char*>(FMemory->allocate(size + 1, 1));
  char* at = kept;
  for (std::string_view piece : pieces) at += piece.copy(at, piece.size());
  if (!FItems.empty() && line < FItems.back().FLine) FRunStarts.push_back(FItems.size());
  FItems.push_back({line, error, malformed, std::string_view(kept, size)});
}

bool TDiagnostics::HasErrors() const {
  return std::any_of(FItems.begin(), FItems.end(), [](const TDiagnostic& d) { return d.FError; });
}

bool TDiagnostics::HasMalformed() const {
  return std::any_of(FItems.begin(), FItems.end(),
                     [](const TDiagnostic& d) { return d.FMalformed; });
}

bool TDiagnostics::HasWarnings() const {
  return std::any_of(FItems.begin(), FItems.end(), [](const TDiagnostic& d) { return !d.FError; });
}

std::span<const TDiagnostic> TDiagnostics::Sorted() const {
  if (FRunStarts.empty()) return FItems;
  constexpr size_t kMergedRuns = 16;
  if (FRunStarts.size() >= kMergedRuns) {
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](const TDiagnostic& a, const TDiagnostic& b) { return a.FLine < b.FLine; });
  } else {
    // Each step takes the head of the run with the lowest line, the
    // earliest run among equals, so items of one line keep their order.
    struct TRun {
      size_t FAt, FEnd;
    };
    std::array<TRun, kMergedRuns> runs;
    const size_t count = FRunStarts.size() + 1;
    for (size_t r = 0; r < count; ++r)
      runs[r] = {r == 0 ? 0 : FRunStarts[r - 1], r + 1 < count ? FRunStarts[r] : FItems.size()};
    std::pmr::vector<TDiagnostic> merged(FMemory);
    merged.reserve(FItems.size());
    while (merged.size() < FItems.size()) {
      TRun* next = nullptr;
      for (size_t r = 0; r < count; ++r)
        if (runs[r].FAt < runs[r].FEnd &&
            (!next || FItems[runs[r].FAt].FLine < FItems[next->FAt].FLine))
          next = &runs[r];
      merged.push_back(FItems[next->FAt++]);
    }
    FItems.swap(merged);
  }
  FRunStarts.clear();
  return FItems;
}

std::string TDiagnostics::Report(std::string_view file) const {
  std::string report;
  Report(file, [&](std::string_view piece) { report.append(piece); });
  return report;
}

// --- Line by line ---------------------------------------------------------------

TDefinitionChecker::TDefinitionChecker(TDiagnostics& out, const std::pmr::vector<TFielder>& fields,
                                       std::pmr::memory_resource* memory)
    : FOut(out),
      FModel(&fields),
      FMemory(memory),
      FClasses(memory),
      FFields(memory),
      FGlobalNames(memory),
      FSetSelf("Set" + cSelf),
      FSetAllSelf(cAll + cSelf),
      FClassMethods{cInitial + cSelf, cInitial + cSuper, cInitial, "Set" + cAll + cSelf,
                    "Create", "Destroy"},
      FIniMethods{cIniRead, cIniWrite},
      FShippedIniClass(SameName(cTIniFileMine, "TIniFileMine")) {
  for (const auto* methods : {&FClassMethods, &FIniMethods})
    for (const std::string& method : *methods) FMethodNames.Add(method);
  FMethodLike = FMethodNames;
  FMethodLike.AddFirstLetter('S');  // Set...
  FMethodLike.AddFirstLetter('G');  // Get...
  for (const std::string_view used :
       {std::string_view("True"), std::string_view("False"), std::string_view("IniFile"),
        std::string_view("ParamStr"), std::string_view("ChangeFileExt"),
        std::string_view("ExpandFileName"), std::string_view("ExtractFileName"),
        std::string_view(cTIniFileMine), std::string_view(cIniRead), std::string_view(cIniWrite)})
    FUsedNames.Add(used);
}

void TDefinitionChecker::Reserve(size_t headerLines, size_t fields) {
  FClasses.reserve(headerLines);
  FGlobalNames.Reserve(2 * headerLines);
  FFields.reserve(fields);
}

void TDefinitionChecker::NoClass() {
  FNoClass = true;
  FOut.Warn(1, "the file has no class: write a class name on the first line");
}

bool TDefinitionChecker::HeaderLine(size_t line, std::string_view text) {
  const std::string indent = std::to_string(IndentUnit.size()) +
                             (IndentUnit.size() == 1 ? " space" : " spaces");
  if (text.empty()) {
    if (!FNoClass) FOut.Warn(line, "an empty line makes a class with an empty name: remove the line");
  } else if (text[0] == '\t') {
    FOut.Warn(line, "the line starts with a tab, so it is read as a class header: indent field "
                    "lines with " + indent);
  } else if (text.starts_with("\xE3\x80\x80") || text.starts_with("\x81\x40")) {
    FOut.Warn(line, "the line starts with a full-width space, so it is read as a class header: "
                    "indent field lines with " + indent);
  } else if (text.starts_with("//") || text.starts_with("{") || text.starts_with("(*")) {
    FOut.Warn(line, "a definition file has no comments: remove the line");
  } else {
    if (const size_t paren = text.find('('); paren != std::string_view::npos && text.back() != ')')
      FOut.Warn(line, "the class header does not end with \")\": write TName(TParent)");
    return true;
  }
  return false;
}

std::string_view TDefinitionChecker::NameOf(size_t f) const {
  return TrimBlanks(ModelField(f).Name());
}

int32_t TDefinitionChecker::ClassNamed(std::string_view name) const {
  const uint32_t entry = FGlobalNames.Find(name);
  return entry == FGlobalNames.kNone ? -1 : FGlobalNames.At(entry).FClass;
}

void TDefinitionChecker::CheckClassName(size_t line, std::string_view name) {
  if (!IsIdentifier(name)) {
    FOut.Warn(line, "class name " + Quoted(name) +
                        " is not a Pascal identifier: use letters, digits and \"_\", "
                        "starting with a letter");
  } else if (IsReservedWord(name)) {
    FOut.Warn(line, "class name " + Quoted(name) + " is a reserved word: choose another name");
  } else if (name.size() > kLongestClassName) {
    FOut.Warn(line, {"class name ", name.substr(0, kShownOfLongName), "... has ",
                     std::to_string(name.size()), " characters, more than the ",
                     std::to_string(kLongestClassName),
                     " that the compiler takes for a class: choose a shorter name"});
  }
}

void TDefinitionChecker::CheckParent(size_t line, std::string_view parent, TClassInfo& info) {
  if (!IsIdentifier(parent)) {
    FOut.Warn(line, "parent class name " + Quoted(parent) +
                        " is not a Pascal identifier: write TName(TParent)");
    return;
  }
  if (const int32_t found = ClassNamed(parent); found >= 0) {
    info.FParent = found;
    const TClassInfo& p = FClasses[found];
    info.FFieldedAncestor = p.FWithFields || p.FFieldedAncestor;
    return;
  }
  if (IsKnownParent(parent, FUseUnit)) return;
  // Reported at the end, when it is known whether it comes further down.
  info.FUnresolvedParent = true;
  FLaterParents.push_back(FClasses.size());
  FLaterParentNames.push_back(parent);
}

void TDefinitionChecker::Class(size_t line, std::string_view rawName, std::string_view rawParent,
                               bool withFields, bool isIniClass, bool reported) {
  const std::string_view name = TrimBlanks(rawName);
  const std::string_view parent = TrimBlanks(rawParent);
  // The name's slot is most likely not in the cache: asked for now, it
  // arrives while the checks below run.
  const uint32_t nameHash = NameHash(name);
  FGlobalNames.Prefetch(nameHash);
  TClassInfo info{name,  line,  -1, withFields, false, false, static_cast<uint32_t>(FFields.size()),
                  parent};
  FItems.Clear();
  FSelfItems.Clear();
  FAccessorNamed.Clear();
  FSetterItems.Clear();
  FCurrentIsIni = isIniClass;
  if (isIniClass && FIniClass < 0) FIniClass = static_cast<int32_t>(FClasses.size());

  if (!reported) CheckClassName(line, name);
  if (KindOfType(name) != TTypeKind::Unknown || IsTruthName(name) || IsIniCodeName(name))
    FClassesNamedLikeUsed.push_back(FClasses.size());
  if (!parent.empty()) {
    CheckParent(line, parent, info);
  } else if (!rawParent.empty()) {
    FOut.Warn(line, "the class header has only blanks between \"(\" and \")\": write "
                    "TName(TParent), or TName for no parent");
  }
  if (withFields && !parent.empty() && !info.FFieldedAncestor &&
      (info.FParent >= 0 || IsKnownParent(parent, FUseUnit)))
    FOut.Warn(line, {"class ", name,
                     " has fields and a parent, but no ancestor with fields to inherit ", cInitial,
                     " from: derive it from a class with fields, or give it no parent"});

  const int32_t index = static_cast<int32_t>(FClasses.size());
  if (!reported && IsIdentifier(name) && !IsReservedWord(name)) {
    FClasses.push_back(info);
    // Its variable's name, "O" + item (its slot asked for too).
    const std::string_view item = Item(name);
    char* kept = static_cast<char*>(FMemory->allocate(item.size() + 1, 1));
    kept[0] = 'O';
    item.copy(kept + 1, item.size());
    const std::string_view var(kept, item.size() + 1);
    const uint32_t varHash = NameHash(var);
    FGlobalNames.Prefetch(varHash);
    TGlobalName& named = FGlobalNames.At(FGlobalNames.Add(name, nameHash, {}).first);
    if (named.FClass >= 0) {
      FOut.Warn(line, "class " + std::string(name) + " is declared twice (first on line " +
                          std::to_string(FClasses[named.FClass].FLine) + "): rename one");
      return;
    }
    named.FClass = index;
    if (named.FVar >= 0) {
      const TClassInfo& other = FClasses[named.FVar];
      FOut.Warn(line, "class name " + std::string(name) + " is also the variable name of class " +
                          std::string(other.FName) + " (line " + std::to_string(other.FLine) +
                          "): rename one");
      return;
    }
    if (IsReservedWord(var)) {
      FOut.Warn(line, "class " + std::string(name) + " gives the variable name " + Quoted(var) +
                          ", a reserved word: choose another class name");
      return;
    }
    TGlobalName& varNamed = FGlobalNames.At(FGlobalNames.Add(var, varHash, {}).first);
    if (varNamed.FClass >= 0) {
      const TClassInfo& other = FClasses[varNamed.FClass];
      FOut.Warn(line, "class " + std::string(name) + " gives the variable name " +
                          std::string(var) + ", which is also the name of class " +
                          std::string(other.FName) + " (line " + std::to_string(other.FLine) +
                          "): rename one");
    } else if (varNamed.FVar >= 0) {
      const TClassInfo& other = FClasses[varNamed.FVar];
      FOut.Warn(line, "class " + std::string(name) + " gives the variable name " +
                          std::string(var) + ", as class " + std::string(other.FName) + " (line " +
                          std::to_string(other.FLine) + ") does: rename one");
    } else {
      varNamed.FVar = index;
    }
    return;
  }
  FClasses.push_back(info);
}

void TDefinitionChecker::CheckFieldNames(size_t line, std::string_view name, uint32_t itemHash,
                                         bool automatic, bool& duplicate) {
  // The automatic fields' names come from the settings, checked there.
  if (automatic && (!IsIdentifier(name) || IsReservedInClass(name) || !IsIdentifier(Item(name)) ||
                    IsReservedAsParameter(Item(name))))
    return;
  if (name.empty()) {
    FOut.Warn(line, "the field line has no field name: write Fname:type;initial value");
    return;
  }
  if (!IsIdentifier(name)) {
    FOut.Warn(line, "field name " + Quoted(name) +
                        " is not a Pascal identifier: use letters, digits and \"_\", "
                        "starting with a letter");
    return;
  }
  if (IsReservedInClass(name)) {
    FOut.Warn(line, "field name " + Quoted(name) + " is a reserved word: choose another name");
    return;
  }
  const std::string_view item = Item(name);
  if (item.empty()) {
    FOut.Warn(line, "field " + std::string(name) +
                        " gives an empty parameter name (the name without its first letter): "
                        "write at least two letters");
    return;
  }
  // The name is an identifier, so the rest of the item is letters and digits.
  if (!IsIdentifier(item.substr(0, 1))) {
    FOut.Warn(line, "field " + std::string(name) + " gives the parameter name " + Quoted(item) +
                        ", which is not a Pascal identifier: let a letter follow the first one");
    return;
  }
  if (IsReservedAsParameter(item)) {
    FOut.Warn(line, "field " + std::string(name) + " gives the parameter name " + Quoted(item) +
                        ", a reserved word: choose another field name");
    return;
  }
  // Its accessors are named Set/Get + cSelf + item.
  if (const size_t longest = std::max(name.size(), FSetSelf.size() + item.size());
      longest > kLongestName) {
    FOut.Warn(line, {"field ", name.substr(0, kShownOfLongName), "... makes names of up to ",
                     std::to_string(longest),
                     " characters (Set", cSelf, "...), more than the compiler's ",
                     std::to_string(kLongestName), ": choose a shorter name"});
    return;
  }
  const std::string_view className = FClasses.back().FName;
  if (auto [entry, added] = FItems.Add(item, itemHash, {line, name}); !added) {
    const TFieldAt* at = &FItems.At(entry);
    duplicate = true;
    if (SameName(at->FName, name)) {
      FOut.Warn(line, "field " + std::string(name) + " is declared twice in class " +
                          std::string(className) + " (first on line " +
                          std::to_string(at->FLine) + "): remove or rename one");
    } else {
      FOut.Warn(line, "field " + std::string(name) + " gives the parameter name " +
                          std::string(item) + ", as the field on line " +
                          std::to_string(at->FLine) + " does: rename one");
    }
    return;
  }
  // "Set" + cSelf + item of one field against "Set" + item of another.
  const std::string_view self = cSelf;
  if (!self.empty() && StartsWithName(item, self)) {
    const std::string_view rest = item.substr(self.size());
    if (const TFieldAt* other = FItems.Value(rest); other && other->FLine != line) {
      FOut.Warn(line, "field " + std::string(name) + " gives the method names Set" +
                          std::string(item) + " and Get" + std::string(item) +
                          ", as the field on line " + std::to_string(other->FLine) +
                          " does: rename one");
      duplicate = true;
      return;
    }
    FSelfItems.Add(rest, line);
  }
  if (const size_t* other =
          self.empty() || FSelfItems.Size() == 0 ? nullptr : FSelfItems.Value(item);
      other && *other != line) {
    FOut.Warn(line, "field " + std::string(name) + " gives the method names Set" + cSelf +
                        std::string(item) + " and Get" + cSelf + std::string(item) +
                        ", as the field on line " + std::to_string(*other) +
                        " does: rename one");
    duplicate = true;
    return;
  }
  // The name is an identifier, and so is its item: neither is empty.
  const bool mayNameAMethod = FMethodLike.MayHold(name) || SameFirstLetter(item, FSetSelf) ||
                              FAccessorNamed.Size() > 0 || FSetterItems.Size() > 0;
  if (mayNameAMethod && CheckMethodNames(line, name, item)) {
    duplicate = true;
    return;
  }
  if (SameName(item, FSetAllSelf) ||
      (StartsWithName(item, self) && SameName(item.substr(self.size()), FSetAllSelf)) ||
      (self.size() + item.size() == FSetAllSelf.size() && StartsWithName(FSetAllSelf, self) &&
       SameName(std::string_view(FSetAllSelf).substr(self.size()), item))) {
    FOut.Warn(line, "field " + std::string(name) + " gives a method name that the class has "
                    "already (Set" + FSetAllSelf + "): choose another field name");
    duplicate = true;
  }
}

bool TDefinitionChecker::CheckMethodNames(size_t line, std::string_view name,
                                          std::string_view item) {
  if (FMethodNames.MayHold(name)) {
    for (const std::vector<std::string>* methods : {&FClassMethods, &FIniMethods}) {
      if (methods == &FIniMethods && !FCurrentIsIni) break;
      for (const std::string& method : *methods)
        if (method.size() == name.size() && SameFirstLetter(name, method) &&
            SameName(name, method)) {
          FOut.Warn(line, {"field ", name, " has the name of the class's method ", method,
                           ": choose another field name"});
          return true;
        }
    }
  }
  // "Setx" or "GetSelfx" beside a field of item "x", in either order.
  const std::string_view self = cSelf;
  if (StartsWithName(name, "Set") || StartsWithName(name, "Get")) {
    const std::string_view rest = name.substr(3);
    const TFieldAt* other = FItems.Value(rest);
    if (!other && StartsWithName(rest, self)) other = FItems.Value(rest.substr(self.size()));
    if (other && other->FLine != line) {
      FOut.Warn(line, {"field ", name, " has the name of a method of field ", other->FName,
                       " (line ", std::to_string(other->FLine), "): choose another field name"});
      return true;
    }
    FAccessorNamed.Add(rest, {line, name});
  }
  // A parameter "SetSelfx" beside a field of item "x", in either order.
  if (StartsWithName(item, FSetSelf)) {
    const std::string_view rest = item.substr(FSetSelf.size());
    if (const TFieldAt* other = FItems.Value(rest); other && other->FLine != line) {
      FOut.Warn(line, {"field ", name, " gives the parameter name ", item,
                       ", which is the name of a method of field ", other->FName, " (line ",
                       std::to_string(other->FLine), "): choose another field name"});
      return true;
    }
    FSetterItems.Add(rest, {line, name});
  }
  if (FSetterItems.Size() > 0) {
    if (const TFieldAt* other = FSetterItems.Value(item); other && other->FLine != line) {
      FOut.Warn(line, {"field ", name, " gives the method name ", FSetSelf, item,
                       ", which is the parameter name of the field on line ",
                       std::to_string(other->FLine), ": rename one"});
      return true;
    }
  }
  if (FAccessorNamed.Size() == 0) return false;
  const TFieldAt* other = FAccessorNamed.Value(item);
  if (!other) other = FAccessorNamed.Value(std::string(self) + std::string(item));
  if (other && other->FLine != line) {
    FOut.Warn(line, {"field ", name, " gives the method name ", other->FName,
                     ", which is the name of the field on line ", std::to_string(other->FLine),
                     ": rename one"});
    return true;
  }
  return false;
}

void TDefinitionChecker::CheckTypeAndValue(size_t line, const TFielder& field,
                                           std::string_view name, bool hasSemicolon) {
  const std::string_view type = field.TypeName();
  const std::string_view value = field.InitialText();
  if (!hasSemicolon) {
    FOut.Warn(line, "the field line has no \";\": write Fname:type;initial value");
    return;
  }
  if (TrimBlanks(type).empty()) {
    FOut.Warn(line, "field " + std::string(name) +
                        " has no type word: write it between \":\" and \";\"");
    return;
  }
  const TTypeKind kind = field.Kind();
  const bool persisted = !field.NotPersisted();
  if (kind == TTypeKind::Unknown) {
    const TTypeKind trimmed = KindOfType(TrimBlanks(type));
    if (trimmed != TTypeKind::Unknown) {
      // " string" still compiles as a declaration; not in "Read string".
      std::string text = "type word " + Quoted(type) + " has blanks around it: remove them";
      if (trimmed != TTypeKind::Text || !ApostrophesPaired(value)) FOut.Warn(line, std::move(text));
      else if (persisted) FIfSaved.push_back({FFields.size(), line, std::move(text)});
      return;
    }
    if (!TakesQuotedText(type, value)) {
      FOut.Warn(line, "unknown type word " + Quoted(type) +
                          ": its initial value is written as a quoted text; use string, "
                          "integer, boolean, or another standard text or number type");
      return;
    }
    if (persisted && FShippedIniClass)
      FIfSaved.push_back({FFields.size(), line,
                          cTIniFileMine + " has no Read" + std::string(type) + " for field " +
                              std::string(name) + ", which " + cTIniter +
                              " saves: use a text or number type, or declare the field below " +
                              cTIniter});
    return;
  }
  switch (kind) {
    case TTypeKind::Text:
      switch (TextLiteralFault(value)) {
        case TLiteralFault::SingleApostrophe:
          FOut.Warn(line, "the text value " + Quoted(value) +
                              " has a single apostrophe, which would end the Pascal string: "
                              "write each apostrophe twice ('')");
          break;
        case TLiteralFault::LineEnd:
          FOut.Warn(line, "the text value " + Quoted(value) +
                              " holds a carriage return or Ctrl-Z, which cannot stand in a "
                              "Pascal string: remove it");
          break;
        case TLiteralFault::None:
          break;
      }
      break;
    case TTypeKind::Whole:
    case TTypeKind::Real:
      if (TrimBlanks(value).empty()) {
        FOut.Warn(line, std::string(KindWord(kind)) + " field " +
                            std::string(name) +
                            " has no initial value: write a number");
      }  // The value itself: CheckNumberValues, once the whole model is known.
      break;
    case TTypeKind::Boolean:
      if (!field.BooleanValue())
        FOut.Fail(line, "the initial value " + Quoted(value) + " of boolean field " +
                            std::string(name) +
                            " is not a whole number, True or False: write 0 or 1", false);
      break;
    default:
      break;
  }
}

void TDefinitionChecker::Field(size_t line, bool hasSemicolon, uint32_t itemHash, bool akin) {
  const TFielder& field = FModel->back();
  bool duplicate = false;
  const size_t at = line ? line : FClasses.back().FLine;
  const std::string_view name = TrimBlanks(field.Name());
  FAkinFields = FAkinFields || akin;
  CheckFieldNames(at, name, itemHash, line == 0, duplicate);
  CheckTypeAndValue(at, field, name, hasSemicolon);
  if (FUsedNames.MayHold(name) &&
      (IsTruthName(name) || IsIniCodeName(name) || SameName(name, cIniRead) ||
       SameName(name, cIniWrite)))
    FFieldsNamedLikeUsed.push_back(FFields.size());
  FFields.push_back({at, itemHash, duplicate});
}

// --- The whole model --------------------------------------------------------------

void TDefinitionChecker::Finish() {
  for (size_t k = 0; k < FLaterParents.size(); ++k) {
    const TClassInfo& info = FClasses[FLaterParents[k]];
    const std::string_view parent = FLaterParentNames[k];
    if (const int32_t later = ClassNamed(parent); later >= 0) {
      FOut.Warn(info.FLine, "parent class " + std::string(parent) +
                                " is declared further down (line " +
                                std::to_string(FClasses[later].FLine) +
                                "): declare it above " + std::string(info.FName));
    } else if (!UsesOtherUnit(FUseUnit)) {
      FOut.Warn(info.FLine, "parent class " + std::string(parent) +
                                " is not declared above: declare it first, or derive from "
                                "TObject");
    }
  }
  // Fields are saved when an INI-persisting class comes after them.
  if (FIniClass >= 0)
    for (TIfSaved& w : FIfSaved)
      if (w.FField < FClasses[FIniClass].FFirstField) FOut.Warn(w.FLine, std::move(w.FText));
  CheckNumberValues();
  CheckInheritance();
  CheckIniReach();
  CheckAccessorReach();
  CheckHiddenNames();
}

void TDefinitionChecker::CheckCompanion(TDiagnostics& out) {
  if (FCompanion.empty()) return;
  TNameTable<int32_t> classes(FMemory), vars(FMemory);
  std::deque<std::string> varNames;
  for (size_t c = 0; c < FClasses.size(); ++c) {
    const std::string_view name = FClasses[c].FName;
    if (name.empty()) continue;
    classes.Add(name, static_cast<int32_t>(c));
    varNames.push_back("O" + std::string(Item(name)));
    vars.Add(varNames.back(), static_cast<int32_t>(c));
  }
  const bool anyBoolean = std::any_of(FModel->begin(), FModel->end(), [](const TFielder& f) {
    return f.Kind() == TTypeKind::Boolean;
  });
  for (const TCompanionName& n : FCompanion) {
    if (const int32_t* c = classes.Value(n.FName)) {
      out.Warn(n.FLine, {n.FName, " is also the name of class ", FClasses[*c].FName,
                         " (line ", std::to_string(FClasses[*c].FLine),
                         " of the definition file): rename one"});
      continue;
    }
    if (const int32_t* c = vars.Value(n.FName)) {
      out.Warn(n.FLine, {n.FName, " is also the variable of class ", FClasses[*c].FName,
                         " (line ", std::to_string(FClasses[*c].FLine),
                         " of the definition file): rename one"});
      continue;
    }
    // Names that the generated code uses after the companion file: the
    // type words of its fields (in the method headers), True and False,
    // the INI code's routines and class.
    const bool notType = n.FKind != TCompanionName::Type;
    const bool notRoutine = n.FKind != TCompanionName::Routine;
    bool hides = IsTruthName(n.FName) && anyBoolean;
    if (!hides && notType && KindOfType(n.FName) != TTypeKind::Unknown)
      hides = std::any_of(FModel->begin(), FModel->end(), [&](const TFielder& f) {
        return SameName(TrimBlanks(f.TypeName()), n.FName);
      });
    if (!hides && FIniClass >= 0 && notType && notRoutine && IsIniCodeName(n.FName) &&
        !SameName(n.FName, "IniFile"))
      hides = true;
    if (hides)
      out.Warn(n.FLine, {n.FName, " hides the Pascal name ", n.FName,
                         " that the generated code uses: choose another name"});
  }
}

void TDefinitionChecker::SetSurroundings(std::string_view useUnit,
                                         std::span<const TCompanionName> companion) {
  FUseUnit = useUnit;
  FCompanion = companion;
}

// What a name in an initial value means in the class of the value: its
// methods, the unit's own names (classes, variables, fields and what they
// make, the companion file's), then the units of the uses clause.  The
// tables are made the first time a value holds a name.
class TDefinitionChecker::TModelNames : public TValueNames {
 public:
  explicit TModelNames(const TDefinitionChecker& checker) : FChecker(checker) {}

  // The class whose InitialSelf holds the value, and whether the INI
  // class's read holds it too.
  void Place(size_t c, bool inRead) {
    FClass = c;
    FInRead = inRead;
  }

  TNameMeaning Meaning(std::string_view name) const override {
    Build();
    if (IsProcedure(name)) return {TNameMeaning::Procedure};
    if (const uint32_t own = FOwn.Find(name); own != FOwn.kNone) {
      const char kind = FOwn.At(own);
      if (kind == kObject) return {TNameMeaning::NoNumber};
      // A field is seen in its class and the classes below.
      if (kind != kField || Declares(FClass, ItemName(name), name)) return {TNameMeaning::Unknown};
    }
    if (SameName(name, "Self")) return {TNameMeaning::NoNumber};
    // The INI methods' local variable, an object there, and unknown elsewhere.
    if (SameName(name, "IniFile")) return {TNameMeaning::NoNumber};
    if (const std::string_view item = AccessorItem(name); !item.empty())
      return {IsSetter(name) && Declares(FClass, item, {}) ? TNameMeaning::Procedure
                                                          : TNameMeaning::Unknown};
    const std::string_view useUnit = FChecker.FUseUnit;
    const bool shipped = SameName(useUnit, "Morvane_common");
    if (const TUnitName* unit = FindUnitName(name); unit && (!unit->FShippedOnly || shipped))
      return {TNameMeaning::FromUnits, unit};
    // Another unit may declare anything; so may the ancestors that come
    // from a unit.
    if (UsesOtherUnit(useUnit)) return {TNameMeaning::Unknown};
    if (!MembersKnown(FClass) || (FInRead && !MembersKnown(FChecker.FIniClass)))
      return {TNameMeaning::Unknown};
    return {TNameMeaning::Undeclared};
  }

 private:
  // The methods without a result that every class with fields has, and
  // the INI class's read and write in it and the classes below it.
  bool IsProcedure(std::string_view name) const {
    for (const std::string& method : FChecker.FClassMethods)
      if (SameName(name, method)) return true;
    if (SameName(name, cIniRead) || SameName(name, cIniWrite))
      return FInRead || DescendsFromIni(FClass);
    return false;
  }
  bool DescendsFromIni(size_t c) const {
    size_t steps = 0;
    for (int32_t k = static_cast<int32_t>(c); k >= 0 && steps <= FChecker.FClasses.size();
         k = FChecker.FClasses[k].FParent, ++steps)
      if (k == FChecker.FIniClass) return true;
    return false;
  }
  // The item of Set..., Get..., SetSelf..., GetSelf... of some field of
  // the file; empty for other names.
  std::string_view AccessorItem(std::string_view name) const {
    if (!StartsWithName(name, "Set") && !StartsWithName(name, "Get")) return {};
    std::string_view rest = name.substr(3);
    const std::string_view self = cSelf;
    if (!self.empty() && StartsWithName(rest, self) &&
        FItems.Find(rest.substr(self.size())) != FItems.kNone)
      return rest.substr(self.size());
    return FItems.Find(rest) != FItems.kNone ? rest : std::string_view{};
  }
  static bool IsSetter(std::string_view name) { return StartsWithName(name, "Set"); }
  // Does class `c` (or, for a read, the INI class) have a field of this
  // item (and, unless empty, this name), itself or through an ancestor?
  // A class whose line of ancestors leaves the file may have anything.
  bool Declares(size_t c, std::string_view item, std::string_view name) const {
    auto inChain = [&](int32_t k) {
      if (!MembersKnown(k)) return true;
      for (size_t steps = 0; k >= 0 && steps <= FChecker.FClasses.size();
           k = FChecker.FClasses[k].FParent, ++steps)
        for (const size_t f : FChecker.FieldsOf(static_cast<size_t>(k)))
          if (SameName(ItemName(FChecker.NameOf(f)), item) &&
              (name.empty() || SameName(FChecker.NameOf(f), name)))
            return true;
      return false;
    };
    return inChain(static_cast<int32_t>(c)) || (FInRead && inChain(FChecker.FIniClass));
  }
  // Are all the members of class `c` known: does its line of ancestors end
  // in TObject, or in a class without parent?
  bool MembersKnown(int32_t c) const {
    size_t steps = 0;
    for (; c >= 0 && steps <= FChecker.FClasses.size(); ++steps) {
      const auto& info = FChecker.FClasses[static_cast<size_t>(c)];
      if (info.FParent < 0)
        return info.FParentName.empty() || SameName(info.FParentName, "TObject");
      c = info.FParent;
    }
    return false;
  }
  void Build() const {
    if (FBuilt) return;
    FBuilt = true;
    // A name that is also something else than a class or its variable is
    // not judged.
    auto add = [&](std::string_view name, char kind) {
      if (name.empty()) return;
      const auto [entry, added] = FOwn.Add(name, kind);
      if (!added && FOwn.At(entry) != kind) FOwn.At(entry) = kOther;
    };
    for (const auto& info : FChecker.FClasses) {
      add(info.FName, kObject);
      if (!info.FName.empty()) FVars.push_back("O" + std::string(ItemName(info.FName)));
    }
    for (const std::string& var : FVars) add(var, kObject);
    for (size_t f = 0; f < FChecker.FModel->size(); ++f) {
      const std::string_view name = FChecker.NameOf(f);
      add(name, kField);
      if (!ItemName(name).empty()) FItems.Add(ItemName(name), 0);
    }
    // (An enumeration's values are no numbers.)
    for (const TCompanionName& n : FChecker.FCompanion)
      add(n.FName, n.FKind == TCompanionName::EnumValue ? kObject : kOther);
  }
  static constexpr char kOther = 0, kObject = 1, kField = 2;

  const TDefinitionChecker& FChecker;
  size_t FClass = 0;
  bool FInRead = false;
  mutable bool FBuilt = false;
  mutable TNameTable<char> FOwn, FItems;
  mutable std::deque<std::string> FVars;
};

void TDefinitionChecker::CheckNumberValues() {
  TModelNames names(*this);
  const bool withIni = FIniClass >= 0;
  // A comment that a number value leaves open takes the unit's text after
  // it until something closes it: then only that value is judged.
  size_t openComment = SIZE_MAX;
  for (size_t f = 0; f < FModel->size() && openComment == SIZE_MAX; ++f) {
    const TFielder& field = ModelField(f);
    if (field.Kind() != TTypeKind::Whole && field.Kind() != TTypeKind::Real) continue;
    const std::string_view value = field.InitialText();
    const size_t brace = value.rfind('{'), parenStar = value.rfind("(*");
    if ((brace != std::string_view::npos && value.find('}', brace) == std::string_view::npos) ||
        (parenStar != std::string_view::npos &&
         value.find("*)", parenStar + 2) == std::string_view::npos))
      openComment = f;
  }
  for (size_t c = 0; c < FClasses.size(); ++c) {
    const auto fields = FieldsOf(c);
    for (const size_t f : fields) {
      if (openComment != SIZE_MAX && f != openComment) continue;
      const TFielder& field = ModelField(f);
      const TTypeKind kind = field.Kind();
      if (kind != TTypeKind::Whole && kind != TTypeKind::Real) continue;
      const std::string_view value = field.InitialText();
      if (TrimBlanks(value).empty()) continue;  // reported as it was read
      const TNumberTarget target = kind == TTypeKind::Whole ? TNumberTarget::Whole
                                   : SameName(TrimBlanks(field.TypeName()), "currency")
                                       ? TNumberTarget::Currency
                                       : TNumberTarget::Real;
      TValuePlace place;
      if (value.find('{') != std::string_view::npos || value.find("(*") != std::string_view::npos) {
        // A comment the value leaves open runs on until something closes it.
        const auto count = [&](std::string_view what) {
          size_t n = 0;
          for (size_t g = 0; g < FModel->size(); ++g)
            for (std::string_view text : {ModelField(g).Name(), ModelField(g).TypeName(),
                                          ModelField(g).InitialText()})
              for (size_t at = text.find(what); at != std::string_view::npos;
                   at = text.find(what, at + 1))
                ++n;
          for (const TClassInfo& k : FClasses)
            for (size_t at = k.FName.find(what); at != std::string_view::npos;
                 at = k.FName.find(what, at + 1))
              ++n;
          return n;
        };
        const auto own = [&](std::string_view what) {
          size_t n = 0;
          for (size_t at = value.find(what); at != std::string_view::npos;
               at = value.find(what, at + 1))
            ++n;
          return n;
        };
        place.FBraceLater = count("}") > own("}");
        place.FParenStarLater = count("*)") > own("*)");
      }
      place.FInReadCall = withIni && !field.NotPersisted();
      place.FLastStatement = f + 1 == fields.back() + 1;
      names.Place(c, place.FInReadCall);
      const TValueJudgement judged = JudgeNumberValue(value, target, place, names);
      if (judged.FVerdict != TValueVerdict::Refused) continue;
      const std::string head = "the initial value " + Quoted(value) + " of " +
                               std::string(TrimBlanks(field.TypeName())) + " field " +
                               std::string(NameOf(f));
      const size_t line = FFields[f].FLine;
      switch (judged.FFault) {
        case TValueFault::Undeclared:
          FOut.Warn(line, {head, " names ", judged.FName,
                           ", which is not declared there: write a number, or declare ", judged.FName,
                           " in the companion .const file"});
          break;
        case TValueFault::Method:
          FOut.Warn(line, {head, " names the method ", judged.FName,
                           " of its class, which gives no value: write a number"});
          break;
        case TValueFault::OutOfRange:
          FOut.Warn(line, {head, " is beyond the range that the compiler can hold there: write "
                                 "a smaller number"});
          break;
        case TValueFault::RealOperand:
          FOut.Warn(line, {head, " uses div, mod, shl, shr, and, or, xor or not with a real "
                                 "number: use / for a real division, or whole numbers"});
          break;
        case TValueFault::BreaksRead:
          FOut.Warn(line, {head, " is also the default of a read in ", cIniRead,
                           ", where a \";\", a \"//\" comment or a final \".\" breaks the call: "
                           "remove it"});
          break;
        case TValueFault::BreaksNext:
          FOut.Warn(line, {head, " has a \"//\" comment, which hides the \";\" after it in ",
                           cInitial, cSelf, ": write the comment in { }"});
          break;
        default:
          FOut.Warn(line, {head, " is not a ",
                           kind == TTypeKind::Whole ? "whole number" : "number",
                           " or constant expression: write a number"});
          break;
      }
    }
  }
}

void TDefinitionChecker::CheckHiddenNames() {
  if (FClassesNamedLikeUsed.empty() && FFieldsNamedLikeUsed.empty()) return;
  auto usedAsType = [&](std::string_view name) {
    for (const TFielder& field : *FModel)
      if (SameName(TrimBlanks(field.TypeName()), name)) return true;
    return false;
  };
  const bool anyBoolean = std::any_of(FModel->begin(), FModel->end(), [](const TFielder& f) {
    return f.Kind() == TTypeKind::Boolean;
  });
  // A class hides the name everywhere in the unit.
  for (const size_t c : FClassesNamedLikeUsed) {
    const std::string_view name = FClasses[c].FName;
    // (The INI methods' local variable IniFile hides a class of that name.)
    if ((KindOfType(name) != TTypeKind::Unknown && usedAsType(name)) ||
        (IsTruthName(name) && anyBoolean) ||
        (IsIniCodeName(name) && !SameName(name, "IniFile") && FIniClass >= 0))
      FOut.Warn(FClasses[c].FLine, {"class ", name, " hides the Pascal name ", name,
                                    " that the unit's code uses: choose another class name"});
  }
  if (FFieldsNamedLikeUsed.empty()) return;
  // A field hides it in the methods of its class and of the classes below:
  // True or False where a boolean field is set there, the INI code's names
  // in the INI class and its ancestors.  Parents come above their
  // children, so one pass upwards tells what lies below each class.
  const size_t n = FClasses.size();
  std::vector<bool> booleanBelow(n, false), iniChain(n, false);
  for (size_t c = n; c-- > 0;) {
    for (const size_t f : FieldsOf(c))
      if (ModelField(f).Kind() == TTypeKind::Boolean) booleanBelow[c] = true;
    if (booleanBelow[c] && FClasses[c].FParent >= 0 && static_cast<size_t>(FClasses[c].FParent) < c)
      booleanBelow[FClasses[c].FParent] = true;
  }
  for (int32_t c = FIniClass; c >= 0; c = FClasses[c].FParent) {
    if (iniChain[c]) break;  // a loop through a parent declared further down
    iniChain[c] = true;
  }
  size_t c = 0;
  for (const size_t f : FFieldsNamedLikeUsed) {
    if (FFields[f].FDuplicate) continue;
    while (c + 1 < n && FClasses[c + 1].FFirstField <= f) ++c;
    const std::string_view name = NameOf(f);
    // (In the INI class itself, the local variable IniFile hides a field
    // of that name.)
    const bool ancestorOfIni = iniChain[c] && static_cast<int32_t>(c) != FIniClass;
    if ((IsTruthName(name) && booleanBelow[c]) ||
        (iniChain[c] && IsIniCodeName(name) && (ancestorOfIni || !SameName(name, "IniFile"))) ||
        (ancestorOfIni && (SameName(name, cIniRead) || SameName(name, cIniWrite))))
      FOut.Warn(FFields[f].FLine, {"field ", name, " hides the Pascal name ", name,
                                   " that the code of its class or a class below uses: choose "
                                   "another field name"});
  }
}

// A redeclared field is generated with "override": an ancestor must declare
// the same accessors, of the same type.  One walk over the inheritance
// forest, keeping for each item name the declarations on the path from the
// root; only the item names of redeclared fields are kept.
void TDefinitionChecker::CheckInheritance() {
  auto noAncestor = [&](size_t c, size_t f) {
    FOut.Warn(FFields[f].FLine, {"field ", NameOf(f),
                                 " is generated with \"override\" (a class above declares it), "
                                 "but no ancestor of ", FClasses[c].FName,
                                 " declares it: rename the field, or derive the class from one "
                                 "that has it"});
  };
  auto overrides = [&](size_t f) {
    return ModelField(f).Redeclared() && !FFields[f].FDuplicate;
  };
  // A redeclared field of a class without parent has no ancestor at all;
  // only the trees with redeclared fields below their root are walked, and
  // only the item names of those fields are followed.
  const size_t n = FClasses.size();
  std::vector<uint32_t> root(n);
  std::vector<bool> walk(n, false);
  TNameTable<bool> wanted(FMemory);
  bool anyBelowRoot = false;
  for (size_t c = 0; c < n; ++c) {
    const int32_t parent = FClasses[c].FParent;
    root[c] = parent < 0 ? static_cast<uint32_t>(c) : root[parent];
    for (const size_t f : FieldsOf(c)) {
      if (!overrides(f)) continue;
      if (parent >= 0) {
        walk[root[c]] = true;
        anyBelowRoot = true;
      } else if (!FClasses[c].FUnresolvedParent) {
        noAncestor(c, f);
      }
    }
  }
  if (!anyBelowRoot || CheckOverridesNearby()) return;
  for (size_t c = 0; c < n; ++c)
    if (FClasses[c].FParent >= 0)
      for (const size_t f : FieldsOf(c))
        if (ModelField(f).Redeclared()) wanted.Add(Item(NameOf(f)), FFields[f].FItemHash, true);

  // Children of each class, in file order.
  std::vector<uint32_t> childStart(n + 1, 0), children(n);
  for (const TClassInfo& info : FClasses)
    if (info.FParent >= 0) ++childStart[info.FParent + 1];
  for (size_t c = 0; c < n; ++c) childStart[c + 1] += childStart[c];
  std::vector<uint32_t> fill(childStart.begin(), childStart.end() - 1);
  for (size_t c = 0; c < n; ++c)
    if (FClasses[c].FParent >= 0) children[fill[FClasses[c].FParent]++] = static_cast<uint32_t>(c);

  struct TDeclaration {
    size_t FField;
    size_t FClass;
  };
  std::vector<TDeclaration> declarations;
  // For each wanted item name (by its entry in `wanted`), the nearest
  // declaration on the path, -1 for none.
  std::vector<int32_t> top(wanted.Size(), -1);
  struct TPush {
    uint32_t FItem;
    int32_t FPrevious;
  };
  std::vector<TPush> pushes;
  struct TFrame {
    uint32_t FClass;
    uint32_t FNextChild;
    size_t FPushes;  // pushes before this class's own
  };
  std::vector<TFrame> stack;

  auto enter = [&](uint32_t c) {
    stack.push_back({c, childStart[c], pushes.size()});
    for (const size_t f : FieldsOf(c)) {
      const uint32_t entry = wanted.Find(Item(NameOf(f)), FFields[f].FItemHash);
      if (entry == wanted.kNone) continue;
      int32_t& nearest = top[entry];
      const TFielder& field = ModelField(f);
      if (overrides(f) && FClasses[c].FParent >= 0) {
        if (nearest < 0) {
          noAncestor(c, f);
        } else if (const TFielder& declared = ModelField(declarations[nearest].FField);
                   !SameType(declared.TypeName(), field.TypeName())) {
          FOut.Warn(FFields[f].FLine,
                    {"field ", NameOf(f), " is ", TrimBlanks(field.TypeName()), " here but ",
                     TrimBlanks(declared.TypeName()), " in the ancestor ",
                     FClasses[declarations[nearest].FClass].FName,
                     ", so \"override\" fails: use the same type"});
        }
      }
      pushes.push_back({entry, nearest});
      declarations.push_back({f, c});
      nearest = static_cast<int32_t>(declarations.size() - 1);
    }
  };
  auto leave = [&] {
    const TFrame& frame = stack.back();
    while (pushes.size() > frame.FPushes) {
      top[pushes.back().FItem] = pushes.back().FPrevious;
      pushes.pop_back();
    }
    stack.pop_back();
  };

  for (uint32_t tree = 0; tree < n; ++tree) {
    if (FClasses[tree].FParent >= 0 || !walk[tree]) continue;
    enter(tree);
    while (!stack.empty()) {
      TFrame& frame = stack.back();
      if (frame.FNextChild < childStart[frame.FClass + 1]) {
        enter(children[frame.FNextChild++]);
      } else {
        leave();
      }
    }
  }
}

// The same check as CheckInheritance's walk, for files whose redeclared
// fields have their ancestors' fields close by: each looks through the
// fields of its ancestors in turn.  Gives up (false, nothing reported) once
// that has cost more than a few comparisons per field, so it stays linear.
bool TDefinitionChecker::CheckOverridesNearby() {
  // What is wrong, found before it is known whether the search finishes:
  // the field, and the ancestor's field of another type (or none).
  struct TFound {
    size_t FClass;
    size_t FField;
    size_t FOwner;
    size_t FDeclared;
  };
  constexpr size_t kNone = SIZE_MAX;
  std::vector<TFound> found;
  size_t budget = 16 * FFields.size() + 1024;
  for (size_t c = 0; c < FClasses.size(); ++c) {
    if (FClasses[c].FParent < 0) continue;
    for (const size_t f : FieldsOf(c)) {
      const TFieldInfo& info = FFields[f];
      if (info.FDuplicate || !ModelField(f).Redeclared()) continue;
      std::optional<std::string_view> item;  // read when a hash agrees
      size_t declared = kNone;
      int32_t owner = FClasses[c].FParent;
      for (; owner >= 0; owner = FClasses[owner].FParent) {
        const auto theirs = FieldsOf(static_cast<size_t>(owner));
        if (theirs.empty()) continue;
        if (theirs.size() >= budget) return false;
        budget -= theirs.size();
        for (const size_t k : theirs) {
          if (FFields[k].FItemHash != info.FItemHash) continue;
          if (!item) item = Item(NameOf(f));
          if (SameName(Item(NameOf(k)), *item)) {
            declared = k;
            break;
          }
        }
        if (declared != kNone) break;
      }
      if (declared == kNone) {
        found.push_back({c, f, kNone, kNone});
      } else if (!SameType(ModelField(declared).TypeName(), ModelField(f).TypeName())) {
        found.push_back({c, f, static_cast<size_t>(owner), declared});
      }
    }
  }
  for (const TFound& w : found) {
    const TFielder& field = ModelField(w.FField);
    if (w.FDeclared == kNone) {
      FOut.Warn(FFields[w.FField].FLine,
                {"field ", NameOf(w.FField),
                 " is generated with \"override\" (a class above declares it), but no ancestor "
                 "of ", FClasses[w.FClass].FName,
                 " declares it: rename the field, or derive the class from one that has it"});
    } else {
      FOut.Warn(FFields[w.FField].FLine,
                {"field ", NameOf(w.FField), " is ", TrimBlanks(field.TypeName()), " here but ",
                 TrimBlanks(ModelField(w.FDeclared).TypeName()), " in the ancestor ",
                 FClasses[w.FOwner].FName, ", so \"override\" fails: use the same type"});
    }
  }
  return true;
}

// The INI read and write methods reach every persisted field through the
// INI-persisting class: "Inherited SetSelfxxx" needs an ancestor with that
// field, and the field's name must mean the same field there.
void TDefinitionChecker::CheckIniReach() {
  if (FIniClass < 0) return;
  const size_t ini = static_cast<size_t>(FIniClass);
  std::vector<bool> ancestor(FClasses.size(), false);
  size_t chainFields = 0;
  for (int32_t c = static_cast<int32_t>(ini); c >= 0; c = FClasses[c].FParent) {
    // A parent that is not in the file has been reported; what it would
    // reach is unknown.
    if (FClasses[c].FUnresolvedParent) return;
    ancestor[c] = true;
    chainFields += FieldsOf(static_cast<size_t>(c)).size();
  }
  // Names and item names of the fields there, with their type words, when
  // two fields of the file share an item.  Without that, every field of the
  // chain is reached as itself, and no other field is reached at all.  In
  // the model's memory and sized at once, since the chain may hold most
  // fields of the file.
  TNameTable<std::string_view> names(FMemory), items(FMemory);
  if (FAkinFields) {
    names.Reserve(chainFields);
    items.Reserve(chainFields);
    for (int32_t c = static_cast<int32_t>(ini); c >= 0; c = FClasses[c].FParent) {
      for (const size_t f : FieldsOf(static_cast<size_t>(c))) {
        const std::string_view name = NameOf(f);
        const std::string_view type = ModelField(f).TypeName();
        names.Add(name, type);
        if (static_cast<size_t>(c) != ini) items.Add(Item(name), FFields[f].FItemHash, type);
      }
    }
  }
  // A field is reached when the INI class's ancestors have a per-class
  // setter for its item, and its name means a field there, both of its type
  // (so a class that is no ancestor may still be reached, through another).
  for (size_t c = 0; c < ini; ++c) {
    if (ancestor[c] && !FAkinFields) continue;
    for (const size_t f : FieldsOf(c)) {
      const TFielder& field = ModelField(f);
      if (field.NotPersisted() || FFields[f].FDuplicate) continue;
      const std::string_view name = NameOf(f);
      if (!IsIdentifier(name) || !IsIdentifier(Item(name))) continue;  // reported
      const std::string_view* item = items.Value(Item(name), FFields[f].FItemHash);
      const std::string_view* seen = names.Value(name);
      // The read passes the field's type to the setter of that item; the
      // write passes the field of that name as the field's type.
      if (item && seen && Assignable(field.TypeName(), *item) && Assignable(*seen, field.TypeName()))
        continue;
      const std::string_view iniName = FClasses[ini].FName;
      if (!ancestor[c]) {
        FOut.Warn(FFields[f].FLine,
                  {"the fields of class ", FClasses[c].FName, " are saved by ", iniName,
                   ", which does not descend from ", FClasses[c].FName, ": derive ", iniName,
                   " from it (or from a class below it)"});
        break;  // one warning for the class
      }
      FOut.Warn(FFields[f].FLine, {"field ", name, " is saved by ", iniName,
                                   ", where that name means a field of another type: rename one"});
    }
  }
}

void TDefinitionChecker::CheckAccessorReach() {
  const std::string_view self = cSelf;
  if (FIniClass >= 0) {
    const TClassInfo& ini = FClasses[FIniClass];
    size_t writeBudget = 16 * FFields.size() + 1024;
    // The INI write names each saved field ("...CheckWrite<Type>(..., Setx)"):
    // a field named like an accessor may find the accessor of a class
    // between it and the INI class first.
    for (size_t f = 0; f < ini.FFirstField; ++f) {
      if (FFields[f].FDuplicate || ModelField(f).NotPersisted()) continue;
      const std::string_view name = NameOf(f);
      if (!StartsWithName(name, "Set") && !StartsWithName(name, "Get")) continue;
      const std::string_view rest = name.substr(3);
      const std::string_view less =
          !self.empty() && StartsWithName(rest, self) ? rest.substr(self.size()) : std::string_view{};
      size_t steps = 0;
      for (int32_t c = FIniClass; c >= 0 && steps <= FClasses.size(); c = FClasses[c].FParent, ++steps) {
        const auto fields = FieldsOf(static_cast<size_t>(c));
        if (fields.size() > writeBudget) return;
        writeBudget -= fields.size();
        if (std::ranges::any_of(fields, [&](size_t k) { return SameName(NameOf(k), name); }))
          break;
        const auto method = std::ranges::find_if(fields, [&](size_t k) {
          const std::string_view item = Item(NameOf(k));
          return SameName(item, rest) || (!less.empty() && SameName(item, less));
        });
        if (method != fields.end()) {
          // A getter is a function of its field's type; a setter gives no value.
          if (StartsWithName(name, "Set") ||
              !Assignable(ModelField(*method).TypeName(), ModelField(f).TypeName()))
            FOut.Warn(FFields[f].FLine,
                      {"field ", name, " is saved by ", ini.FName,
                       ", where that name means the method ", name, " of class ", FClasses[c].FName,
                       " (made by field ", NameOf(*method), "): choose another field name"});
          break;
        }
      }
    }
  }
  // The fields that could be found instead of an accessor, by the item
  // whose accessor they stand for: "Get" + x, "SetSelf" + x, and fields of
  // item cSelf + x (whose virtual setter is Set + cSelf + x).
  enum TKind : uint8_t { GetField, SetField, SelfItem };
  struct TLike {
    size_t FField;
    TKind FKind;
  };
  TNameTable<std::vector<TLike>> likes(FMemory);
  for (size_t f = 0; f < FFields.size(); ++f) {
    if (FFields[f].FDuplicate) continue;
    const std::string_view name = NameOf(f);
    if (!IsIdentifier(name)) continue;
    auto add = [&](std::string_view key, TKind kind) {
      if (key.empty()) return;
      likes.At(likes.Add(key, {}).first).push_back({f, kind});
    };
    if (StartsWithName(name, "Get")) add(name.substr(3), GetField);
    if (StartsWithName(name, FSetSelf)) add(name.substr(FSetSelf.size()), SetField);
    if (!self.empty() && StartsWithName(Item(name), self)) add(Item(name).substr(self.size()), SelfItem);
  }
  if (likes.Size() == 0) return;
  // Which class each field belongs to.
  std::vector<uint32_t> owner(FFields.size());
  for (size_t c = 0; c < FClasses.size(); ++c)
    for (const size_t f : FieldsOf(c)) owner[f] = static_cast<uint32_t>(c);
  auto hasItem = [&](size_t c, std::string_view item) {
    for (const size_t k : FieldsOf(c))
      if (!FFields[k].FDuplicate && SameName(Item(NameOf(k)), item)) return true;
    return false;
  };
  // The first class from `from` upwards with a member of that kind for
  // `item`: the like-named field found there, or none (-1) when the
  // accessor itself comes first.
  size_t budget = 16 * FFields.size() + 1024;
  auto nearest = [&](int32_t from, std::string_view item, const std::vector<TLike>& candidates,
                     bool setter) -> const TLike* {
    size_t steps = 0;
    for (int32_t c = from; c >= 0 && steps <= FClasses.size(); c = FClasses[c].FParent, ++steps) {
      const size_t size = FieldsOf(static_cast<size_t>(c)).size();
      if (size + candidates.size() > budget) return nullptr;
      budget -= size + candidates.size();
      for (const TLike& like : candidates)
        if (owner[like.FField] == static_cast<uint32_t>(c) &&
            (like.FKind == (setter ? SetField : GetField) || (setter && like.FKind == SelfItem)))
          return &like;
      if (hasItem(static_cast<size_t>(c), item)) return nullptr;
    }
    return nullptr;
  };
  // InitialSuper of a redeclared field: "F := Inherited Get<item>".
  for (size_t c = 0; c < FClasses.size(); ++c) {
    if (FClasses[c].FParent < 0) continue;
    for (const size_t f : FieldsOf(c)) {
      if (FFields[f].FDuplicate || !ModelField(f).Redeclared()) continue;
      const std::string_view item = Item(NameOf(f));
      const std::vector<TLike>* candidates = likes.Value(item);
      if (!candidates) continue;
      if (const TLike* like = nearest(FClasses[c].FParent, item, *candidates, false))
        FOut.Warn(FFields[like->FField].FLine,
                  {"field ", NameOf(like->FField), " is what \"Inherited Get", item,
                   "\" of the redeclared field ", NameOf(f), " in class ", FClasses[c].FName,
                   " (line ", std::to_string(FFields[f].FLine),
                   ") finds, and a field is no method: choose another field name"});
    }
  }
  if (FIniClass < 0 || FClasses[FIniClass].FParent < 0) return;
  const TClassInfo& ini = FClasses[FIniClass];
  // The INI read: "Inherited SetSelf<item>(...Read<Type>(...))" from the
  // INI class's parent upwards, for every field it saves.
  for (size_t f = 0; f < ini.FFirstField; ++f) {
    if (FFields[f].FDuplicate || ModelField(f).NotPersisted()) continue;
    const std::string_view item = Item(NameOf(f));
    const std::vector<TLike>* candidates = likes.Value(item);
    if (!candidates) continue;
    const TLike* like = nearest(ini.FParent, item, *candidates, true);
    if (!like) continue;
    if (like->FKind == SetField) {
      FOut.Warn(FFields[like->FField].FLine,
                {"field ", NameOf(like->FField), " is what \"Inherited ", FSetSelf, item,
                 "\" in the ", cIniRead, " of ", ini.FName, " finds for field ", NameOf(f),
                 " (line ", std::to_string(FFields[f].FLine),
                 "), and a field is no method: choose another field name"});
    } else if (!Assignable(ModelField(f).TypeName(), ModelField(like->FField).TypeName())) {
      FOut.Warn(FFields[like->FField].FLine,
                {"field ", NameOf(like->FField), " gives the method Set", Item(NameOf(like->FField)),
                 ", which \"Inherited ", FSetSelf, item, "\" in the ", cIniRead, " of ", ini.FName,
                 " finds for field ", NameOf(f), " (line ", std::to_string(FFields[f].FLine),
                 "), of another type: choose another field name"});
    }
  }
}

void CheckUnitName(std::string_view unitName, std::string_view useUnit,
                   std::span<const TFielder> fields, bool withIniClass, TDiagnostics& out) {
  auto warn = [&](std::string_view what) {
    out.Warn(1, {"the unit name ", Quoted(unitName), " (the file's name) ", what,
                 ": rename the file"});
  };
  // A dotted name ("My.Settings") is a unit name too.
  bool identifiers = true, reserved = false;
  for (std::string_view rest = unitName;;) {
    const size_t dot = rest.find('.');
    const std::string_view part = rest.substr(0, dot);
    identifiers = identifiers && IsIdentifier(part);
    reserved = reserved || IsReservedWord(part);
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  if (!identifiers) return warn("is not a Pascal identifier");
  if (reserved) return warn("is a reserved word");

  // The units the unit uses, and those the compiler brings in with them.
  for (std::string_view unit :
       {"System", "ObjPas", "SysUtils", "IniFiles", "Math", "Classes", "Contnrs", "Types",
        "TypInfo", "RtlConsts", "SysConst", "Unix", "BaseUnix", "UnixType", "UnixUtil", "Linux",
        "Syscall", "Errors", "Windows"})
    if (SameName(unitName, unit)) return warn("is also the name of a unit that it uses");
  if (!useUnit.empty() && SameName(unitName, useUnit))
    return warn("is also the name of the unit that it uses (UseUnit)");

  // Names the unit's code uses, which the unit's own name would hide.
  bool hides = false;
  if (KindOfType(unitName) != TTypeKind::Unknown || SameName(unitName, "True") ||
      SameName(unitName, "False")) {
    const bool truth = SameName(unitName, "True") || SameName(unitName, "False");
    for (const TFielder& field : fields)
      if (truth ? field.Kind() == TTypeKind::Boolean
                : SameName(TrimBlanks(field.TypeName()), unitName)) {
        hides = true;
        break;
      }
  }
  if (withIniClass)
    for (std::string_view name :
         {std::string_view(cTIniFileMine), std::string_view("ParamStr"),
          std::string_view("ChangeFileExt"), std::string_view("ExpandFileName"),
          std::string_view("ExtractFileName")})
      hides = hides || SameName(unitName, name);
  if (hides) warn("hides the Pascal name of the same spelling that the unit uses");
}

// --- Settings --------------------------------------------------------------------------

namespace {

// The line of `key` in `section` of an INI text (names in any letter case,
// blanks around them allowed); 1 when it is not there.
size_t KeyLine(std::string_view text, std::string_view section, std::string_view key) {
  bool inSection = false;
  size_t number = 0;
  TTextReader reader(text);
  while (!reader.Eof()) {
    const std::string_view line = reader.ReadLine();
    ++number;
    const std::string_view trimmed = TrimBlanks(line);
    if (trimmed.starts_with("[")) {
      const size_t close = trimmed.find(']');
      inSection = close != std::string_view::npos &&
                  SameName(TrimBlanks(trimmed.substr(1, close - 1)), section);
    } else if (const size_t equals = trimmed.find('=');
               inSection && equals != std::string_view::npos &&
               SameName(TrimBlanks(trimmed.substr(0, equals)), key)) {
      return number;
    }
  }
  return 1;
}

// "A.B.C", each part an identifier that is not reserved.
bool IsQualifiedName(std::string_view text) {
  for (;;) {
    const size_t dot = text.find('.');
    const std::string_view part = text.substr(0, dot);
    if (!IsIdentifier(part) || IsReservedWord(part)) return false;
    if (dot == std::string_view::npos) return true;
    text.remove_prefix(dot + 1);
  }
}

// Letters, digits and "_" only (a piece of a longer identifier).
bool IsIdentifierPart(std::string_view text) {
  return text.empty() || IsIdentifier("A" + std::string(text));
}

}  // namespace

void CheckSettings(const TOption& values, std::string_view settingsText, std::string_view section,
                   bool withFields, bool withIniClass, TDiagnostics& out) {
  auto warn = [&](std::string_view key, std::string_view value, std::string_view what) {
    out.Warn(KeyLine(settingsText, section, key),
             std::string(key) + "=" + std::string(value) + " " + std::string(what));
  };
  auto name = [&](std::string_view key, const std::string& value) {
    if (!IsIdentifier(value) || IsReservedWord(value))
      warn(key, value, "is not a Pascal identifier that can name a class or method: use letters, "
                       "digits and \"_\", starting with a letter, and no reserved word");
  };
  auto field = [&](std::string_view key, const std::string& value) {
    const std::string_view item = Item(value);
    if (!IsIdentifier(value) || IsReservedInClass(value) || !IsIdentifier(item) ||
        IsReservedAsParameter(item))
      warn(key, value, "cannot name a field and, without its first letter, a parameter: use "
                       "letters, digits and \"_\", starting with two letters");
  };
  auto part = [&](std::string_view key, const std::string& value, bool mayBeEmpty) {
    if (!IsIdentifierPart(value) || (!mayBeEmpty && value.empty()))
      warn(key, value, mayBeEmpty ? "is part of generated names: use letters, digits and \"_\""
                                  : "is part of generated names and may not be empty: use "
                                    "letters, digits and \"_\"");
  };
  if (!values.GetUseUnit().empty() && !IsQualifiedName(values.GetUseUnit()))
    warn("UseUnit", values.GetUseUnit(), "is not a unit name: use letters, digits and \"_\"");
  // Each name counts only where the unit uses it.
  if (withFields) {
    part("cAll", values.GetcAll(), true);
    part("cSelf", values.GetcSelf(), false);
    name("cInitial", values.GetcInitial());
    part("cSuper", values.GetcSuper(), false);
  }
  if (withIniClass) {
    part("cCheck", values.GetcCheck(), true);
    field("cFileName", values.GetcFileName());
    field("cSection", values.GetcSection());
    name("cIniRead", values.GetcIniRead());
    name("cIniWrite", values.GetcIniWrite());
    if (!IsQualifiedName(values.GetcTIniFileMine()))
      warn("cTIniFileMine", values.GetcTIniFileMine(),
           "is not a class name: use letters, digits and \"_\", starting with a letter");
  }
  if (withFields && !values.GetcSuper().empty() && SameName(values.GetcSelf(), values.GetcSuper()))
    warn("cSuper", values.GetcSuper(),
         "is the same as cSelf, so Initial" + values.GetcSuper() + " would be declared twice: "
         "choose another");

  // The methods every class with fields declares (and the INI class's):
  // two of the same name, from different keys, and no class compiles.
  if (withFields) {
    struct TMethod {
      std::string FName;
      std::string_view FKey;  // the key that makes it; empty for a fixed name
      std::string FValue;
    };
    std::vector<TMethod> methods = {
        {values.GetcInitial() + values.GetcSelf(), "cInitial", values.GetcInitial()},
        {values.GetcInitial() + values.GetcSuper(), "cInitial", values.GetcInitial()},
        {values.GetcInitial(), "cInitial", values.GetcInitial()},
        {"Set" + values.GetcAll() + values.GetcSelf(), "cAll", values.GetcAll()},
        {"Create", "", ""},
        {"Destroy", "", ""}};
    if (withIniClass) {
      methods.push_back({values.GetcIniRead(), "cIniRead", values.GetcIniRead()});
      methods.push_back({values.GetcIniWrite(), "cIniWrite", values.GetcIniWrite()});
    }
    for (size_t j = 1; j < methods.size(); ++j)
      for (size_t i = 0; i < j; ++i)
        if (methods[i].FKey != methods[j].FKey && SameName(methods[i].FName, methods[j].FName)) {
          const TMethod& by = methods[i].FKey.empty() ? methods[j] : methods[i];
          warn(by.FKey, by.FValue,
               "declares the method " + methods[j].FName + " twice in one class: choose "
               "another");
          break;
        }
  }
  // The uses clause names SysUtils and IniFiles; the system unit comes by
  // itself.
  for (std::string_view unit : {"SysUtils", "IniFiles", "System"})
    if (SameName(values.GetUseUnit(), unit))
      warn("UseUnit", values.GetUseUnit(),
           "is a unit that the unit uses anyway: leave it empty, or name another unit");
  // The shipped INI file class writes with CheckWrite<Type>.
  if (withIniClass && SameName(values.GetUseUnit(), "Morvane_common") &&
      SameName(values.GetcTIniFileMine(), "TIniFileMine") &&
      !SameName(values.GetcCheck(), "Check"))
    warn("cCheck", values.GetcCheck(),
         "is not the prefix of TIniFileMine's write methods (CheckWrite<Type>): set it to "
         "Check, or name your own INI file class in cTIniFileMine");
}

}  // namespace morvane
