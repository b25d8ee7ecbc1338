// Runs a program the way a shell would, and keeps what it said.
#pragma once

#include <string>
#include <vector>

namespace morvane::test {

struct RunResult {
  int exit_code = -1;  // -1 when killed by a signal
  std::string out, err;
};

// Runs `exe` with `args` in `cwd`; `env` entries ("NAME=value") are added to
// (or replace those of) the current environment, and an entry "NAME"
// without "=" takes NAME out of it.
RunResult Run(const std::string& exe, const std::vector<std::string>& args,
              const std::string& cwd, const std::vector<std::string>& env = {});

}  // namespace morvane::test
