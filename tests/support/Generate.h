// Runs the reader and the emission in memory, as the generation run does,
// with the settings given (put in force first).  Raises Error when an
// initial value fails its check, as the run does.
#pragma once

#include <string>

#include "Morvane_ini.h"
#include "Morvane_TyperList.h"
#include "Morvane_WritePas.h"

namespace morvane::test {

struct Generated {
  bool ok = false;
  std::string unit;  // the whole unit text, when ok
};

Generated Generate(const std::string& definitions, const TOption& settings = TOption(),
                   const std::string& input = "Sample.txt");

}  // namespace morvane::test
