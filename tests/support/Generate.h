// The generation run in memory, as the generator runs it (the same
// pipeline: reading, every check, the unit's skeleton), with the settings
// given (put in force first) and no settings file: UseUnit is the settings',
// the unit's name is the input's.  Raises Error when an initial value fails
// its check, as the run does.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Morvane_GeneratedNames.h"
#include "Morvane_Pipeline.h"
#include "Morvane_WriteUnit.h"
#include "Morvane_WritePas.h"
#include "Morvane_ini.h"

namespace morvane::test {

struct Generated {
  bool ok = false;
  std::string unit;  // the whole unit text, when ok
};

Generated Generate(const std::string& definitions, const TOption& settings = TOption(),
                   const std::string& input = "Sample.txt");

// Reads and checks `definitions` as the run would, with the settings in
// force but for UseUnit (`useUnit`), the companion file's text `companion`
// and a unit named `unitName`; the settings' diagnostics at line 1.
// WellFormed() of `out`.
bool ReadText(TChecked& out, std::string_view definitions,
              std::string_view useUnit = kShippedUnit,
              std::optional<std::string_view> companion = std::nullopt,
              std::string_view unitName = "Sample");

}  // namespace morvane::test
