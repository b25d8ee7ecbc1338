// The generator's first phase: help texts, refusals, or an accepted input.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace morvane {

struct CommandLineResult {
  // The definition file to generate from; empty when the run is over.
  std::optional<std::string> input;
  // The exit status when the run is over (help: 0, refusal: 1).
  int exit_code = 0;
};

// Looks at the command line (`args` without the program itself) and either
// prints help or a refusal, or accepts the first argument.  Touches no file.
CommandLineResult HandleCommandLine(std::span<const std::string_view> args);

// The help text of a level, exactly as it goes to the console (the console's
// character set, CR LF line ends), for an executable at `exe_path`.
std::string HelpText(int level, std::string_view exe_path);

}  // namespace morvane
