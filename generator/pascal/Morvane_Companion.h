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

namespace morvane {

struct TCompanionName {
  enum TKind : uint8_t { Constant, Variable, Type, Routine, EnumValue };
  TCompanionName(std::string_view name, size_t line, TKind kind)
      : FName(name), FLine(static_cast<uint32_t>(std::min<size_t>(line, UINT32_MAX))), FKind(kind) {}
  std::string_view FName;  // a view into the scanned text
  uint32_t FLine;          // 1-based, in the companion file (the last of 4G lines at most)
  TKind FKind;
  bool FResource = false;  // a resourcestring (a Constant)

  // As written (views into the scanned text, comments included): the type
  // of a variable or typed constant, or a type's definition; the value of a
  // constant or the initialiser of a typed constant or variable.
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

struct TCompanionFault {
  enum TKind {
    OpenString,      // a string left open at its line's end
    NoSemicolon,     // a declaration without ";" at its end
    NoColon,         // variables without ":" and a type
    NoEquals,        // a constant or type without "=" and a value
    TypedNoValue,    // "Name: Type;" among constants
    NoValue,         // nothing between "=" and ";"
    VariableEquals,  // "Name = value" among variables
    RoutineNoBody,   // FName: a routine that is not external
    MethodNoBody,    // FName: a method of a type declared there
    WrongWord,       // FName: begin, implementation, uses...
    OpenRecord,      // a record or class without "end"
    OpenParen,       // a parenthesis or bracket not closed
    Twice,           // FName, declared first on line FOther
    OpenComment,     // FName: "{" or "(*", a comment that the file never closes
    Utf16,           // the file is UTF-16
    IncludeNote,     // FName: a file it includes, which the scan does not read
    ConditionNote,   // the first compiler directive (other than an include)
    GenericNote,     // a generic type
    EmptySection,    // FName: a section word ("const", "var"...) with no declaration after it
    Unexpected,      // FName: a sign or word where no declaration can have it; FOther: what
                     // the compiler expects there (a TExpected)
    BadLiteral,      // FName: a number or character code that the compiler cannot read
    ThreadvarValue,  // FName: a thread variable with an initial value
    OpenCondition,   // FName: "{$IFDEF ...}" (or $IF, $IFNDEF, $IFOPT) never closed by $ENDIF
    StrayEndif,      // FName: "{$ENDIF}" (or $ELSE, $IFEND) without a condition open
    Unresolved,      // FName: a class declared ahead ("TFoo = class;") and never declared
  };
  // What the compiler expects where an Unexpected fault stands.
  enum TExpected { ExpectName, ExpectEquals, ExpectOperator };
  size_t FLine;
  TKind FKind;
  std::string_view FName = {};
  size_t FOther = 0;
};

struct TCompanionScan {
  // The names declared at the unit's level, in their order (fields of
  // records and classes are not among them).  (A deque: a companion of
  // millions of names grows without copying them all, and without twice
  // their room while it does.)
  std::deque<TCompanionName> FNames;
  // Mistakes of the text itself: a declaration in the wrong form, a ";"
  // missing, a string or a record left open, a routine without a body.
  std::vector<TCompanionFault> FFaults;
  // The text has compiler directives ({$...}): what the compiler reads of
  // it is not what the scan read, and the faults are not reported.
  bool FDirectives = false;
  // It includes other files ({$I ...}): it may declare names the scan
  // never saw.
  bool FIncludes = false;
};

TCompanionScan ScanCompanion(std::string_view text);

}  // namespace morvane
