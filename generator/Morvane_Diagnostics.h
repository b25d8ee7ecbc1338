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
#include <initializer_list>
#include <memory_resource>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Morvane_Companion.h"
#include "Morvane_ConstExpr.h"
#include "Morvane_NameTable.h"
#include "Morvane_Pascal.h"

namespace morvane {

class TFielder;
class TOption;

// One diagnostic: where, whether it is an error, and what.
struct TDiagnostic {
  size_t FLine = 0;  // 1-based
  bool FError = false;
  bool FMalformed = false;  // an error of the line grammar
  std::string_view FText;   // kept by the TDiagnostics
};

// The diagnostics of one file, reported in line order.  The texts are kept
// in `memory` (the model's arena: a file with thousands of warnings costs no
// allocator call per warning).
class TDiagnostics {
 public:
  explicit TDiagnostics(std::pmr::memory_resource* memory = std::pmr::get_default_resource())
      : FMemory(memory), FItems(memory), FRunStarts(memory) {}
  ~TDiagnostics();

  TDiagnostics(const TDiagnostics&) = delete;
  TDiagnostics& operator=(const TDiagnostics&) = delete;

  void Warn(size_t line, std::string_view text) { Add(line, false, false, {text}); }
  // The same, the text given in pieces, joined straight into its place.
  void Warn(size_t line, std::initializer_list<std::string_view> pieces) {
    Add(line, false, false, pieces);
  }
  // `malformed`: the line breaks the definition file's grammar.
  void Fail(size_t line, std::string_view text, bool malformed) {
    Add(line, true, malformed, {text});
  }

  bool Empty() const { return FItems.empty(); }
  bool HasErrors() const;
  bool HasMalformed() const;
  bool HasWarnings() const;
  // All of them, in line order (a stable order within a line).
  std::span<const TDiagnostic> Sorted() const;
  // The report lines for `file`, each ended with CR LF, handed to `write` a
  // piece at a time.
  template <typename Write>
  void Report(std::string_view file, Write&& write) const {
    std::string piece;
    for (const TDiagnostic& d : Sorted()) {
      piece.append(file).append(":").append(std::to_string(d.FLine)).append(": ");
      if (!d.FError) piece.append("warning: ");
      piece.append(d.FText).append("\r\n");
      if (piece.size() >= kPiece) {
        write(std::string_view(piece));
        piece.clear();
      }
    }
    if (!piece.empty()) write(std::string_view(piece));
  }
  // The same, as one text.
  std::string Report(std::string_view file) const;

 private:
  static constexpr size_t kPiece = 1 << 16;
  void Add(size_t line, bool error, bool malformed, std::initializer_list<std::string_view> pieces);

  std::pmr::memory_resource* FMemory;
  mutable std::pmr::vector<TDiagnostic> FItems;
  // Where each run of items in line order after the first starts: they
  // come in a few such runs (the reading, then each check of the whole
  // model), and merging those is cheaper than sorting.
  mutable std::pmr::vector<size_t> FRunStarts;
};

class TDefinitionChecker {
 public:
  // `fields`: the model's fields of all classes, in file order, as the
  // reader appends them; `memory` holds the checker's tables (the model's
  // arena).
  TDefinitionChecker(TDiagnostics& out, const std::pmr::vector<TFielder>& fields,
                     std::pmr::memory_resource* memory);

  // Makes room for this many classes and fields at once.
  void Reserve(size_t headerLines, size_t fields);
  // What the unit sees besides its own names: the extra unit of its uses
  // clause (`useUnit`, "" for none) and the names its companion file
  // declares (kept by the caller).
  void SetSurroundings(std::string_view useUnit, std::span<const TCompanionName> companion);
  // A class header line (or an empty line) as read, before its class
  // exists; false when the line has its own message, so that its class's
  // name is not reported again.
  bool HeaderLine(size_t line, std::string_view text);
  // A class as created: its header line, names, whether it has fields (the
  // INI-persisting class always has), and whether its header line was
  // reported already.
  void Class(size_t line, std::string_view name, std::string_view parent, bool withFields,
             bool isIniClass, bool reported);
  // The field just appended to the last class; `line` 0 for an automatic
  // field.  `itemHash`: NameHash of its item (its name trimmed, less the
  // first letter); `akin`: an earlier field of the file has the same item,
  // letter case ignored (or the same name).
  void Field(size_t line, bool hasSemicolon, uint32_t itemHash, bool akin);
  // The whole model, once reading is done: inheritance checks.
  void Finish();
  // The definition file has no line that is not empty.
  void NoClass();
  // The companion file's names against the unit's: a class or its
  // variable declared again, a name that the generated code uses hidden.
  void CheckCompanion(TDiagnostics& out);

 private:
  struct TClassInfo {
    std::string_view FName;  // trimmed
    size_t FLine;
    int32_t FParent;  // index of the parent class, -1 for none or unknown
    bool FWithFields;
    bool FFieldedAncestor;  // some ancestor has fields (and so Initial)
    bool FUnresolvedParent;  // its parent is not declared above
    uint32_t FFirstField;   // index of its first field in FFieldLines
    std::string_view FParentName = {};  // trimmed; empty for none
  };
  // Of each field of the model (the same number in FFields as there).
  struct TFieldInfo {
    size_t FLine;
    uint32_t FItemHash;  // NameHash of its item (the name less its first letter)
    bool FDuplicate;     // reported as a duplicate in its class
  };

  // The numbers of the fields of class `c`, in their order.
  auto FieldsOf(size_t c) const {
    const size_t end = c + 1 < FClasses.size() ? FClasses[c + 1].FFirstField : FFields.size();
    return std::views::iota(size_t{FClasses[c].FFirstField}, end);
  }
  // The model's field number `f`, and its name trimmed.
  const TFielder& ModelField(size_t f) const { return (*FModel)[f]; }
  std::string_view NameOf(size_t f) const;
  // The index of the class named `name`, or -1.
  int32_t ClassNamed(std::string_view name) const;
  void CheckClassName(size_t line, std::string_view name);
  void CheckParent(size_t line, std::string_view parent, TClassInfo& info);
  // `name`: the field's name, trimmed.
  void CheckFieldNames(size_t line, std::string_view name, uint32_t itemHash, bool automatic,
                       bool& duplicate);
  // A field named like a method of its class; the name is an identifier
  // whose item is one too.
  bool CheckMethodNames(size_t line, std::string_view name, std::string_view item);
  void CheckTypeAndValue(size_t line, const TFielder& field, std::string_view name,
                         bool hasSemicolon);
  // The initial values of number fields, as the compiler reads them where
  // the unit has them.
  void CheckNumberValues();
  class TModelNames;
  void CheckInheritance();
  bool CheckOverridesNearby();
  void CheckIniReach();
  // "Inherited Get<item>" (InitialSuper of a redeclared field) and
  // "Inherited SetSelf<item>" (the INI read) find the nearest member of
  // that name above: a field of that name, or the setter of a field whose
  // item is cSelf + item, of another type, is no method they can call.
  void CheckAccessorReach();
  // Classes and fields named like a name that the unit's code uses (a type
  // word, True, a routine of the INI code), where the code would find them
  // instead.
  void CheckHiddenNames();

  TDiagnostics& FOut;
  const std::pmr::vector<TFielder>* FModel;
  std::pmr::memory_resource* FMemory;
  std::pmr::vector<TClassInfo> FClasses;
  std::pmr::vector<TFieldInfo> FFields;
  // Class names and class variables ("O" + item, kept in FMemory) so far:
  // one table, so that a class costs two look-ups.
  struct TGlobalName {
    int32_t FClass = -1;  // the class of that name, -1 for none
    int32_t FVar = -1;    // the class whose variable has that name
  };
  TNameTable<TGlobalName> FGlobalNames;
  // Parents not declared above: class index, for the report at the end.
  std::vector<size_t> FLaterParents;
  std::vector<std::string_view> FLaterParentNames;
  // Of the current class: item names (parameters) with their fields, and
  // the items that start with cSelf, less that prefix.
  struct TFieldAt {
    size_t FLine;
    std::string_view FName;
  };
  TNameTable<TFieldAt> FItems;
  TNameTable<size_t> FSelfItems;
  // Of the current class: fields named like accessors ("Set..." or
  // "Get..."), by the rest of their names.
  TNameTable<TFieldAt> FAccessorNamed;
  // Of the current class: fields whose item (their parameter's name) is
  // "Set" + cSelf + something, by that something: the all-fields setter
  // calls the per-field setters, which such a parameter would hide.
  TNameTable<TFieldAt> FSetterItems;
  std::string FSetSelf;  // "Set" + cSelf
  std::string FSetAllSelf;  // cAll + cSelf, the all-fields setter's tail
  // The methods every class with fields gets whatever its fields, and those
  // the INI-persisting class gets besides.
  std::vector<std::string> FClassMethods;
  std::vector<std::string> FIniMethods;
  TNameSieve FMethodNames;  // those methods
  TNameSieve FMethodLike;   // and any name that starts like an accessor
  bool FShippedIniClass;    // the settings name the shipped unit and class
  int32_t FIniClass = -1;   // the first INI-persisting class
  bool FCurrentIsIni = false;
  bool FNoClass = false;  // the file has no line that is not empty
  bool FAkinFields = false;  // two fields of the file have the same item
  // Warnings that hold only if an INI-persisting class follows the field.
  struct TIfSaved {
    size_t FField;  // index in FFields
    size_t FLine;
    std::string FText;
  };
  std::vector<TIfSaved> FIfSaved;
  // Classes (FClasses' numbers) and fields (FFields') that may be named
  // like a name the unit's code uses, for CheckHiddenNames.
  std::vector<size_t> FClassesNamedLikeUsed;
  std::vector<size_t> FFieldsNamedLikeUsed;
  // The field names that CheckHiddenNames looks at.
  TNameSieve FUsedNames;
  std::string_view FUseUnit = "Morvane_common";
  std::span<const TCompanionName> FCompanion;
};

// A warning on line 1 when the unit's name (the file's name without its
// extension) is not a Pascal identifier (or dotted name of such) or is a
// reserved word, or clashes with a unit that it uses (`useUnit`, the
// settings' extra one, among them) or with a name its code uses: a type word
// of `fields`, True or False beside a boolean field, the names of the INI
// code (`withIniClass`).
void CheckUnitName(std::string_view unitName, std::string_view useUnit,
                   std::span<const TFielder> fields, bool withIniClass, TDiagnostics& out);

// Warnings about settings values that would make invalid identifiers in a
// unit with classes with fields (`withFields`) or an INI-persisting class
// (`withIniClass`): `values` are the settings in force, `settingsText` the
// settings file (for the line of each key in `section`).
void CheckSettings(const TOption& values, std::string_view settingsText, std::string_view section,
                   bool withFields, bool withIniClass, TDiagnostics& out);

}  // namespace morvane
