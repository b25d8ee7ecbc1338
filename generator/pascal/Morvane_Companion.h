// The companion file ("Sample.const"), which the unit holds as written after
// its var section: the names it declares and the mistakes that certainly
// keep the unit from compiling, found by a light scan of its const, var,
// type, resourcestring and threadvar sections and its routine headers (not
// a Pascal parser: what it cannot follow, it leaves alone).
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "Morvane_DiagnosticTable.h"

namespace morvane {

struct TCompanionName {
  enum TKind { Constant, Variable, Type, Routine, EnumValue };
  std::string_view FName;  // a view into the scanned text
  size_t FLine;            // 1-based, in the companion file
  TKind FKind;
  // As written (views into the scanned text, comments included): the type
  // of a variable or typed constant, or a type's definition; the value of a
  // constant or the initialiser of a typed constant or variable.
  std::string_view FTypeText = {};
  std::string_view FValueText = {};
};

struct TCompanionScan {
  // The names declared at the unit's level, in their order (fields of
  // records and classes are not among them).
  std::vector<TCompanionName> FNames;
  // What stands whatever the compiler directives: the file in UTF-16, a
  // comment never closed; and the notes of what the checks cannot judge (an
  // included file, directives, a generic type).
  std::vector<TFinding> FFaults;
  // Mistakes of the declarations as the scan read them: one in the wrong
  // form, a ";" missing, a string or a record left open, a routine without
  // a body, a name declared twice.  With compiler directives, the compiler
  // reads another text, and they are not reported.
  std::vector<TFinding> FDeclarationFaults;
  // The text has compiler directives ({$...}): what the compiler reads of
  // it is not what the scan read, and the faults are not reported.
  bool FDirectives = false;
  // It includes other files ({$I ...}): it may declare names the scan
  // never saw.
  bool FIncludes = false;
};

TCompanionScan ScanCompanion(std::string_view text);

}  // namespace morvane
