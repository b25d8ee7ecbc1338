// TTyperList: the model of one definition file and the conductor of the
// emission.
//
// A definition file is a list of class headers ("TIniter(TOption)"), each
// followed by its field lines ("  Fxxx:string;123": exactly one indent
// unit, name, ":", type word, ";", initial value).  Reading builds one class
// definition per header, in file order; emission then asks each class, in
// the same order, for its share of every section of the unit.
//
// The list keeps the file's bytes, and the model refers into them: names,
// type words and initial values are views, never copies.  The class
// definitions live in an arena that goes with the list.
#pragma once

#include <memory_resource>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Morvane_Arena.h"
#include "Morvane_Diagnostics.h"
#include "Morvane_Checks.h"
#include "Morvane_FielderList.h"
#include "Morvane_GeneratedNames.h"
#include "Morvane_NameIndex.h"
#include "Morvane_Typer.h"

namespace morvane {

class TTyperList {
 public:
  TTyperList() = default;

  TTyperList(const TTyperList&) = delete;
  TTyperList& operator=(const TTyperList&) = delete;

  // Reads the definition file at `path` (raising Error when it cannot be
  // read), then checks the model (see Diagnostics()); false when it has
  // malformed lines.  A UTF-8 byte order mark at the start is skipped, and
  // empty lines after the last line that is not empty make no class.  The
  // companion file beside it (".const") is read too.  `useUnit`: the extra
  // unit of the unit's uses clause ("" for none), whose names the checks
  // cannot see unless it is the shipped one.
  bool ReadDefinitions(const std::string& path, std::string_view useUnit = kShippedUnit);
  // The same, from the file's bytes (the list keeps a copy), with the
  // companion file's text.
  bool ReadDefinitionsText(std::string_view text, std::string_view useUnit = kShippedUnit,
                           std::string_view companion = {});
  // What reading found: malformed lines (errors), initial values that no
  // unit can take (errors), and warnings, with their line numbers.
  const TDiagnostics& Diagnostics() const { return FDiagnostics; }
  // For the checks of the run that concern this file (its name).
  TDiagnostics& Diagnostics() { return FDiagnostics; }
  // What reading found in the companion file (its lines).
  const TDiagnostics& CompanionDiagnostics() const { return FCompanionDiagnostics; }
  // The model as the checks see it.
  TDefinitions Definitions() const {
    return {FFields,  FClasses, FClassSites,       FFieldSites,            FNoClass,
            FUseUnit, FCompanion.FNames, FCompanion.FDirectives, FCompanion.FIncludes};
  }
  std::span<const TFielder> Fields() const { return FFields; }

  // Creates the definition of one class header and appends it: the
  // INI-persisting class (named by cTIniter) with its two automatic fields;
  // a class with fields when the header is followed by a field line
  // (`firstFieldName` set, even to an empty name); else a class without.
  // The names must outlive the list (views into its text, or name values).
  // `line` is the header's line for the diagnostics (0 outside reading),
  // `header` the whole line.
  void AddClass(std::string_view className, std::string_view parentName,
                std::optional<std::string_view> firstFieldName, size_t line = 0,
                std::string_view header = {});

  bool HasIniClass() const { return FIniClassSeen; }

  void WriteTypeSection() const;
  void WriteImplementations() const;
  void WriteIniRead() const;
  void WriteIniWrite() const;

  std::span<TTyper* const> GetClasses() const { return FClasses; }

 private:
  // The reading proper, over FText.
  bool Read();
  // The companion file's text and the names it declares.
  void SetCompanion(std::string_view text);
  // Appends a field to the current class: one of a field line, or (`line`
  // 0) an automatic one of the INI-persisting class.
  void AddField(std::string_view name, std::string_view typeName, std::string_view initialText,
                size_t line = 0, bool hasSemicolon = true);
  // Reads one field line into the current class; false when malformed.
  bool ReadFieldLine(std::string_view line, size_t lineNumber);
  // Marks the fields from `firstField` on that redeclare an earlier one.
  void MarkRedeclared(size_t firstField);
  // Reports a malformed line.
  bool Fail(size_t lineNumber, TDiag kind, std::initializer_list<TArg> args = {});

  TArena FArena;  // before everything that takes memory from it
  std::pmr::string FText{&FArena};  // the definition file, which the model refers into
  // The fields of all classes in file order, each class's a run of them.
  std::pmr::vector<TFielder> FFields{&FArena};
  std::pmr::vector<TTyper*> FClasses{&FArena};
  bool FIniClassSeen = false;

  // The class header waiting for its first field line or the next header.
  struct Pending {
    std::string_view name, parent;
    size_t line;
    std::string_view header;
  };
  std::optional<Pending> FPending;
  // The class that field lines go to (the last class, when it has fields).
  TFielderList* FCurrent = nullptr;
  // Every field name read so far, so that "redeclared" is one look-up
  // instead of a walk over all classes (the look-up adds the name).
  TNameIndex FFieldNames{&FArena};
  // Where each class and field came from, for the checks.
  std::pmr::vector<TClassSite> FClassSites{&FArena};
  std::pmr::vector<TFieldSite> FFieldSites{&FArena};
  bool FNoClass = false;     // the file has no line that is not empty
  // On the heap, so that its growing arrays give their old room back.
  TDiagnostics FDiagnostics;
  std::string FUseUnit{kShippedUnit};
  std::pmr::string FCompanionText{&FArena};
  TCompanionScan FCompanion;
  TDiagnostics FCompanionDiagnostics;
};

}  // namespace morvane
