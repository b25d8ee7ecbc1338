// The companion file ("Sample.const"), which the unit holds as written after
// its var section: the names it declares, found by a light scan of its
// const, var, type, resourcestring and threadvar sections and its routine
// headers (not a Pascal parser: what it cannot follow, it leaves out).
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
};

// The names `text` declares at the unit's level, in their order (fields of
// records and classes are not among them).
std::vector<TCompanionName> ScanCompanionNames(std::string_view text);

}  // namespace morvane
