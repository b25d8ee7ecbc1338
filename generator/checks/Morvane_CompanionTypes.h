// The companion file's declarations with the types of their values, worked
// out in the order they are declared, as the compiler reads them: each
// declaration sees the units of the uses clause, the unit's classes and
// their variables, and the declarations above it.  What it finds wrong on
// the way (a name that nothing declares above, an initialiser of another
// type, a type that no used unit declares, a constant that is no constant)
// is kept for the companion check to report.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>
#include <vector>

#include "Morvane_Checks.h"
#include "Morvane_ConstExpr.h"

namespace morvane {

class TCompanionTypes {
 public:
  explicit TCompanionTypes(const TDefinitions& model);

  // What a companion name means after the companion file (for the unit's
  // code, which sees every declaration); nothing for a name it does not
  // declare.
  std::optional<TNameMeaning> Find(std::string_view name) const;

  // What it found wrong (above), in the order found.
  const std::vector<TFinding>& Faults() const { return FFaults; }

 private:
  class TScope;
  // The value type of a type as written, and whether it is a whole number
  // type with a range (FTarget).
  TValueTarget TargetOf(std::string_view typeText, size_t line, std::string_view* typeWord);
  // The bounds of a type as written (a subrange, string[N], set of, array[L..H]),
  // and an array's initial value against its length.
  void CheckBounds(const TCompanionName& n, std::string_view typeText, const TValueNames& scope);
  // Is `name` a type that the unit sees (its own, a class, the units')?
  bool KnownType(std::string_view name, const TNameTable<int>& unitNames) const;

  const TDefinitions& FModel;
  // A meaning as kept for each name: a companion of millions of names
  // keeps 16 bytes a name instead of a whole TNameMeaning (none of them
  // comes from a unit).
  // (Of an enumeration type, FOrd is the number of its values, FKnown
  // when they are written without values of their own.)
  struct TKept {
    int64_t FOrd;
    TNameMeaning::TKind FKind : 8;
    TValueType FValue;
    bool FKnown;
    bool FConstant;
    bool FEnumeration;
    bool FSetOfEnumeration;  // a type "set of" an enumeration of the file: FOrd is its number
  };
  // A name and its meaning: a number in FMeanings, or one of these two.
  // (A value of an enumeration of the file whose type is known: kEnumOf
  // and the number of its type in FMeanings.)
  static constexpr uint32_t kEnumValue = UINT32_MAX - 1, kRoutine = UINT32_MAX - 2;
  static constexpr uint32_t kEnumOf = 0x80000000u;
  static constexpr uint32_t kNoEnumeration = UINT32_MAX;
  // The enumeration of the file that a value or a type names (for a set
  // type, the enumeration it is a set of), as a number in FMeanings; or
  // kNoEnumeration.
  uint32_t EnumerationOfValue(std::string_view name) const;
  uint32_t EnumerationOfType(std::string_view name, bool* set) const;
  // Is the initialiser of a typed constant of the enumeration (or set of it)
  // `enumeration` a value (or values) of another enumeration of the file?
  bool OtherEnumeration(std::string_view value, uint32_t enumeration, bool set) const;
  TNameTable<uint32_t> FIndex;
  std::vector<TKept> FMeanings;
  std::vector<TFinding> FFaults;
  // The file's routines that a value may name, as the units' are described
  // (a FromUnits meaning whose FOrd is the number of one of them).
  std::deque<TUnitName> FRoutines;
  bool FOpen = false;  // names may come from elsewhere: nothing is undeclared
};

// What a value of `type` is, as a message says it ("a boolean", "a text"),
// worded when the message is written.
TWord WordOf(TValueType type);

}  // namespace morvane
