// The companion file ("Sample.const"), which the unit holds as written after
// its var section: the names it declares and the mistakes that certainly
// keep the unit from compiling, found by a light scan of its const, var,
// type, resourcestring and threadvar sections and its routine headers (not
// a Pascal parser: what it cannot follow, it leaves alone).
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace morvane {

struct TCompanionName {
  enum TKind { Constant, Variable, Type, Routine, EnumValue };
  std::string_view FName;  // a view into the scanned text
  size_t FLine;            // 1-based, in the companion file
  TKind FKind;
  bool FResource = false;  // a resourcestring (a Constant)
  // As written (views into the scanned text, comments included): the type
  // of a variable or typed constant, or a type's definition; the value of a
  // constant or the initialiser of a typed constant or variable.
  std::string_view FTypeText = {};
  std::string_view FValueText = {};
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
  // records and classes are not among them).
  std::vector<TCompanionName> FNames;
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
