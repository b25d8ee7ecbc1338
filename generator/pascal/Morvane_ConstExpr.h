// The initial value of a number field as Free Pascal reads it in Delphi
// mode: the generated unit assigns it in InitialSelf ("Fa := value;") and,
// in a class that the INI class saves, passes it as the default of a read
// ("...Readinteger(FSection,'a',value)").  JudgeNumberValue reads the value
// as the compiler would (literals of every base the mode has, operators,
// parentheses, comments, the routines the compiler folds on constants),
// with its type and, where it is a constant, its value, and tells whether
// the unit certainly compiles, is certainly refused (and why), or whether
// that cannot be told without the compiler (a name the generator cannot see
// into).  Range warnings of the compiler are not refusals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace morvane {

// --- The names the unit's uses clause brings in ------------------------------

enum class TUnitNameKind : uint8_t {
  OrdConst,      // a whole-number constant (value in FLow, or FHigh with FSize 1)
  RealConst,     // a real constant
  OtherConst,    // a constant of another type (text, character, boolean, enumeration)
  IntType,       // a whole-number type: FLow..FHigh, FSize bytes
  RealType,      // single, double, extended, real: FSize bytes
  CurrencyType,  // currency
  OtherType,     // any other type
  Class,         // a class; FParent its parent's name
  Routine,       // a procedure or function, the compiler's own among them
  Variable,      // a variable or property
  Member,        // a member of TObject, which every class has
  Other,         // a unit
};

// The type of the value that a name gives in an expression (a constant's, a
// variable's, the result of a routine called without arguments; for a type,
// the type of its values), as far as an assignment cares.
enum class TValueType : uint8_t {
  None,      // no value: a procedure, a unit
  Ord,       // a whole number
  Real,      // single, double, extended (TDateTime among them)
  Currency,  // currency
  Bool,      // a boolean of any size
  Char,      // a character
  Text,      // a string of any kind
  Other,     // an enumeration, set, record, class, pointer, file: no number, no text
  Unknown,   // a variant, a procedural variable, overloads of other results
};

struct TUnitName {
  uint32_t FNameAt;  // the name, lower case (Name())
  uint8_t FNameSize;
  TUnitNameKind FKind;
  uint8_t FSize;
  bool FShippedOnly;  // only the shipped Morvane_common declares it
  uint32_t FParentAt;  // a class's parent (Parent())
  uint8_t FParentSize;
  int64_t FLow;
  uint64_t FHigh;
  TValueType FValue;     // the type of its value (or of its values, for a type)
  bool FNeedsArguments;  // a routine whose every overload needs arguments
  TValueType FCallValue; // a routine's result when called with arguments

  std::string_view Name() const;
  std::string_view Parent() const;
};

// A name of System, ObjPas, SysUtils, Morvane_common or IniFiles (letter
// case ignored), or nullptr.
const TUnitName* FindUnitName(std::string_view name);

// --- What a name in a value means ---------------------------------------------

struct TNameMeaning {
  enum TKind {
    Undeclared,  // nothing the unit sees declares it
    Unknown,     // declared, of a type not known here
    Procedure,   // a method of the class without a result (Initial, Create...)
    NoNumber,    // declared, and certainly no number (an object, a class)
    FromUnits,   // declared by a unit of the uses clause: FUnit
    Typed,       // declared in the unit with a value of type FValue (a field, a
                 // getter, a constant of the companion file: FKnown, FOrd)
    Type,        // a type declared in the unit, whose values are of type FValue
  };
  TKind FKind = Unknown;
  const TUnitName* FUnit = nullptr;
  TValueType FValue = TValueType::Unknown;
  bool FKnown = false;  // a whole-number constant of value FOrd
  int64_t FOrd = 0;
  bool FConstant = false;  // a constant (Typed): may stand in a constant expression
  bool FEnumeration = false;  // a Type that is an enumeration: its High and Low are no numbers
  bool FSetOfEnumeration = false;  // (kept by the companion's types)
};

// Tells what a name means where the value stands.
class TValueNames {
 public:
  virtual ~TValueNames() = default;
  virtual TNameMeaning Meaning(std::string_view name) const = 0;
};

// --- The judgement --------------------------------------------------------------

enum class TNumberTarget { Whole, Real, Currency };

// What a value is assigned to: a type of values, and for a whole number its
// range and its size in bits.
struct TValueTarget {
  TValueType FType = TValueType::Unknown;
  bool FRanged = false;
  int64_t FLow = 0;
  uint64_t FHigh = 0;
  unsigned FBits = 64;
};

// The target of a number field of type word `typeWord`.
TValueTarget NumberTarget(std::string_view typeWord);

// Where the value stands in the unit.
struct TValuePlace {
  bool FInReadCall = false;      // also the default of a read in the INI code
  bool FLastStatement = false;   // the last statement of its InitialSelf
  // Does any text that follows the value in the unit hold a "}" (or a
  // "*)"), which would end a comment that the value leaves open?
  bool FBraceLater = true;
  bool FParenStarLater = true;
};

// Compiles; Cut: compiles, but the field holds another value than the one
// written (the compiler warns of the range and stores it cut).
enum class TValueVerdict { Compiles, Refused, Unknown, Cut };

enum class TValueFault {
  None,
  NotANumber,     // no number of the target's kind (syntax, a text, a real for a whole number)
  Undeclared,     // FName: a name that nothing declares
  Method,         // FName: a method of the class, which has no result
  OutOfRange,     // beyond what the compiler's arithmetic or the target type holds
  RealOperand,    // div, mod, shl, shr, and, or, xor or not with a real number
  DivisionByZero, // div or mod by zero
  BreaksRead,     // ";", "//" or a final "." that breaks the read's argument list
  BreaksNext,     // "//" that takes the ";" and runs into the next statement
  OtherType,      // FName: a name of a value of type FFound, which the target cannot take
  Cut,            // a whole number outside the target's range (FCut holds it)
  Mixed,          // a text or character and a number joined by +, - or *
  BadArgument,    // a routine the compiler folds, given a value of a type it does not take
                  // (Length of a number, Ord of a real)
};

struct TValueJudgement {
  TValueVerdict FVerdict = TValueVerdict::Compiles;
  TValueFault FFault = TValueFault::None;
  std::string_view FName;  // the name at fault (a view into the value)
  TValueType FFound = TValueType::Unknown;
  __extension__ typedef __int128 TWideValue;
  TWideValue FCut = 0;
};

// The type of the value of `text`, an expression, and its value when it is a
// whole-number constant; Unknown where the names leave it open.
struct TExpressionType {
  TValueType FType = TValueType::Unknown;
  bool FKnown = false;
  int64_t FOrd = 0;
  bool FConstant = true;  // no variable, routine call or field in it
};
TExpressionType TypeOfExpression(std::string_view text, const TValueNames& names);

// Judges `value` for a target of any type (the initialiser of a typed
// constant, say): as JudgeNumberValue, where the place is a declaration.
TValueJudgement JudgeValue(std::string_view value, const TValueTarget& target,
                           const TValueNames& names);

// Can a value of type word `from` be passed where type word `to` is
// expected (by value): the same type, any text type to another, a whole
// number to any number, a real to a real?  True for type words not known
// here (nothing certain is known of them).
bool Assignable(std::string_view from, std::string_view to);

// Is `value` a whole number of a few digits, maybe with a sign, which every
// number type takes ("-523")?  The most common value, let go at once.
inline bool IsPlainNumber(std::string_view value) {
  if (!value.empty() && (value[0] == '-' || value[0] == '+')) value.remove_prefix(1);
  if (value.empty() || value.size() > 14) return false;
  for (char c : value)
    if (c < '0' || c > '9') return false;
  return true;
}

// Does `value`, a plain number (IsPlainNumber), lie in the target's range?
bool PlainNumberFits(std::string_view value, const TValueTarget& target);

// Judges `value` (the text after ";" of a field line) for a field of type
// `target`.  Linear in the value's length; allocates nothing.
TValueJudgement JudgeNumberValue(std::string_view value, TNumberTarget target,
                                 const TValuePlace& place, const TValueNames& names);
TValueJudgement JudgeNumberValue(std::string_view value, const TValueTarget& target,
                                 const TValuePlace& place, const TValueNames& names);

}  // namespace morvane
