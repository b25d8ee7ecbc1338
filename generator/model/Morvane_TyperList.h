// TTyperList: the model of one definition file and the conductor of the
// emission.
//
// A definition file is a list of class headers ("TIniter(TOption)"), each
// followed by its field lines ("  Fxxx:string;123": exactly one indent
// unit, name, ":", type word, ";", initial value).  The reader
// (reader/Morvane_Reader.h) builds one class definition per header, in file
// order; emission then asks each class, in the same order, for its share of
// every section of the unit.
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
#include "Morvane_FielderList.h"
#include "Morvane_NameIndex.h"
#include "Morvane_Sites.h"
#include "Morvane_Typer.h"

namespace morvane {

class TTyperList {
 public:
  TTyperList() = default;

  TTyperList(const TTyperList&) = delete;
  TTyperList& operator=(const TTyperList&) = delete;

  // The memory of the model, for the file's bytes before they are kept.
  std::pmr::memory_resource* Memory() { return &FArena; }
  // Keeps the definition file's bytes (moved in when they are in Memory())
  // and returns them: the text that the model refers into.
  std::string_view KeepText(std::pmr::string text) {
    FText = std::move(text);
    return FText;
  }
  // Room for `fields` more fields and `classes` more classes.
  void Reserve(size_t fields, size_t classes);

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
  // Does the last class take field lines (it has fields)?
  bool TakesFields() const { return FCurrent != nullptr; }
  // Appends a field to the last class, which takes fields: one of a field
  // line, or (`line` 0) an automatic one of the INI-persisting class.
  void AddField(std::string_view name, std::string_view typeName, std::string_view initialText,
                size_t line = 0, bool hasSemicolon = true);
  // Marks the fields from `firstField` on that redeclare an earlier one.
  void MarkRedeclared(size_t firstField);

  std::span<const TFielder> Fields() const { return FFields; }
  std::span<TTyper* const> GetClasses() const { return FClasses; }
  // Where each class and each field came from.
  std::span<const TClassSite> ClassSites() const { return FClassSites; }
  std::span<const TFieldSite> FieldSites() const { return FFieldSites; }
  bool HasIniClass() const { return FIniClassSeen; }

  void WriteTypeSection() const;
  void WriteImplementations() const;
  void WriteIniRead() const;
  void WriteIniWrite() const;

 private:
  TArena FArena;  // before everything that takes memory from it
  std::pmr::string FText{&FArena};  // the definition file, which the model refers into
  // The fields of all classes in file order, each class's a run of them.
  std::pmr::vector<TFielder> FFields{&FArena};
  std::pmr::vector<TTyper*> FClasses{&FArena};
  bool FIniClassSeen = false;

  // The class that field lines go to (the last class, when it has fields).
  TFielderList* FCurrent = nullptr;
  // Every field name read so far, so that "redeclared" is one look-up
  // instead of a walk over all classes (the look-up adds the name).
  TNameIndex FFieldNames{&FArena};
  // Where each class and field came from, for the checks.
  std::pmr::vector<TClassSite> FClassSites{&FArena};
  std::pmr::vector<TFieldSite> FFieldSites{&FArena};
};

}  // namespace morvane
