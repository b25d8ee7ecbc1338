// The companion file ("Sample.const"), which the unit holds as written after
// its var section: the names it declares and the mistakes that certainly
// keep the unit from compiling, found by a light scan of its const, var,
// type, resourcestring and threadvar sections and its routine headers (not
// a Pascal parser: what it cannot follow, it leaves alone).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "Morvane_DiagnosticTable.h"

namespace morvane {

struct TCompanionName {
  enum TKind : uint8_t { Constant, Variable, Type, Routine, EnumValue };
  TCompanionName(std::string_view name, size_t line, TKind kind)
      : FName(name), FLine(static_cast<uint32_t>(std::min<size_t>(line, UINT32_MAX))), FKind(kind) {}
  std::string_view FName;  // a view into the scanned text
  uint32_t FLine;          // 1-based, in the companion file (the last of 4G lines at most)
  TKind FKind;
  bool FResource : 1 = false;  // a resourcestring (a Constant)
  bool FAhead : 1 = false;     // a class or interface declared ahead ("TFoo = class;")
  // A routine: one that says "overload", a procedure (no result), one with
  // a parameter without a default value.  (Its result type is TypeText.)
  bool FOverload : 1 = false;
  bool FProcedure : 1 = false;
  bool FNeedsArguments : 1 = false;

  // As written (views into the scanned text, comments included): the type
  // of a variable or typed constant, or a type's definition, or a
  // function's result type; the value of a constant or the initialiser of
  // a typed constant or variable.
  std::string_view TypeText() const { return Text(FType); }
  std::string_view ValueText() const { return Text(FValue); }
  // `text` lies after the name in the same text.
  void SetTypeText(std::string_view text) { FType = After(text); }
  void SetValueText(std::string_view text) { FValue = After(text); }

 private:
  // A piece of the text after the name: where it starts, counted from the
  // name, and its size.  (Two numbers of 32 bits instead of a view of 16
  // bytes: a companion of millions of names is a third smaller in memory.
  // A declaration of 4 GiB is no declaration.)
  struct TSpan {
    uint32_t FFrom = 0, FSize = 0;
  };
  std::string_view Text(TSpan span) const {
    return span.FSize ? std::string_view(FName.data() + span.FFrom, span.FSize) : std::string_view{};
  }
  TSpan After(std::string_view text) const {
    return {static_cast<uint32_t>(text.data() - FName.data()), static_cast<uint32_t>(text.size())};
  }
  TSpan FType, FValue;
};

struct TCompanionScan {
  // The names declared at the unit's level, in their order (fields of
  // records and classes are not among them).  (A deque: a companion of
  // millions of names grows without copying them all, and without twice
  // their room while it does.)
  std::deque<TCompanionName> FNames;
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
