// Diagnostics of a definition file: the mistakes that would make the unit
// fail to compile, found at their source and reported the way compilers
// report, "FILE:LINE: warning: text" (the unit is still written) or
// "FILE:LINE: text" (an error: no unit).
//
// TDefinitionChecker follows the reader line by line (every check that needs
// only what is above is made at once) and looks at the whole model once at
// the end (inheritance: "override" and the INI class's reach).  Each check is
// one or two hash look-ups, so the checks stay linear in the file's size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "Morvane_Pascal.h"

namespace morvane {

class TFielder;
class TOption;
class TTyper;

// One diagnostic: where, whether it is an error, and what.
struct TDiagnostic {
  size_t FLine = 0;  // 1-based
  bool FError = false;
  bool FMalformed = false;  // an error of the line grammar
  std::string FText;
};

// The diagnostics of one file, reported in line order.
class TDiagnostics {
 public:
  void Warn(size_t line, std::string text) { FItems.push_back({line, false, false, std::move(text)}); }
  // `malformed`: the line breaks the definition file's grammar.
  void Fail(size_t line, std::string text, bool malformed) {
    FItems.push_back({line, true, malformed, std::move(text)});
  }

  bool Empty() const { return FItems.empty(); }
  bool HasErrors() const;
  bool HasMalformed() const;
  bool HasWarnings() const;
  // All of them, in line order (a stable order within a line).
  std::vector<TDiagnostic> Sorted() const;
  // The report lines for `file`, each ended with CR LF.
  std::string Report(std::string_view file) const;

 private:
  std::vector<TDiagnostic> FItems;
};

class TDefinitionChecker {
 public:
  explicit TDefinitionChecker(TDiagnostics& out);

  // A class header line (or an empty line) as read, before its class
  // exists; false when the line has its own message, so that its class's
  // name is not reported again.
  bool HeaderLine(size_t line, std::string_view text);
  // A class as created: its header line, names, whether it has fields (the
  // INI-persisting class always has), and whether its header line was
  // reported already.
  void Class(size_t line, std::string_view name, std::string_view parent, bool withFields,
             bool isIniClass, bool reported);
  // A field as appended to the last class; `line` 0 for an automatic field.
  void Field(size_t line, const TFielder& field, bool hasSemicolon);
  // The whole model, once reading is done: inheritance checks.
  void Finish(std::span<TTyper* const> classes);
  // The definition file has no line that is not empty.
  void NoClass();

 private:
  struct TClassInfo {
    std::string_view FName;  // trimmed
    size_t FLine;
    int32_t FParent;  // index of the parent class, -1 for none or unknown
    bool FWithFields;
    bool FFieldedAncestor;  // some ancestor has fields (and so Initial)
    bool FUnresolvedParent;  // its parent is not declared above
    uint32_t FFirstField;   // index of its first field in FFieldLines
  };
  struct TFieldInfo {
    size_t FLine;
    bool FDuplicate;  // reported as a duplicate in its class
  };

  void CheckClassName(size_t line, std::string_view name);
  void CheckParent(size_t line, std::string_view parent, TClassInfo& info);
  void CheckFieldNames(size_t line, const TFielder& field, bool automatic, bool& duplicate);
  void CheckTypeAndValue(size_t line, const TFielder& field, bool hasSemicolon);
  void CheckInheritance(std::span<TTyper* const> classes);
  void CheckIniReach(std::span<TTyper* const> classes);

  TDiagnostics& FOut;
  std::vector<TClassInfo> FClasses;
  std::vector<TFieldInfo> FFields;
  // Class names and class variables ("O" + item) of the file so far.
  std::unordered_map<std::string_view, size_t, TNameHash, TNameEqual> FClassNames;
  std::unordered_map<std::string_view, size_t, TNameHash, TNameEqual> FVarNames;
  std::deque<std::string> FVarTexts;  // the "O..." names, which are not in the text
  // Parents not declared above: class index, for the report at the end.
  std::vector<size_t> FLaterParents;
  std::vector<std::string_view> FLaterParentNames;
  // Of the current class: item names (parameters), field names, and the
  // items that start with cSelf, less that prefix.
  std::unordered_map<std::string_view, size_t, TNameHash, TNameEqual> FItems;
  std::unordered_map<std::string_view, size_t, TNameHash, TNameEqual> FFieldNames;
  std::unordered_map<std::string_view, size_t, TNameHash, TNameEqual> FSelfItems;
  std::string FSetAllSelf;  // cAll + cSelf, the all-fields setter's tail
  bool FShippedIniClass;    // the settings name the shipped unit and class
  int32_t FIniClass = -1;   // the first INI-persisting class
  bool FCurrentIsIni = false;
  bool FNoClass = false;  // the file has no line that is not empty
  // Warnings that hold only if an INI-persisting class follows the field.
  struct TIfSaved {
    size_t FField;  // index in FFields
    size_t FLine;
    std::string FText;
  };
  std::vector<TIfSaved> FIfSaved;
};

// A warning on line 1 when the unit's name (the file's name without its
// extension) is not a Pascal identifier or is a reserved word.
void CheckUnitName(std::string_view unitName, TDiagnostics& out);

// Warnings about settings values that would make invalid identifiers in a
// unit with classes with fields (`withFields`) or an INI-persisting class
// (`withIniClass`): `values` are the settings in force, `settingsText` the
// settings file (for the line of each key in `section`).
void CheckSettings(const TOption& values, std::string_view settingsText, std::string_view section,
                   bool withFields, bool withIniClass, TDiagnostics& out);

}  // namespace morvane
