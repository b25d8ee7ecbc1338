// The generator's first phase: help texts, refusals, or an accepted input
// with the options of its run.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Morvane_Platform.h"
#include "velto.h"

namespace morvane {

// A --fpc-timeout value that is not a number of seconds.
inline constexpr unsigned kBadTimeLimit = ~0u;

// What the command line asks of a generation run.
struct TRunOptions {
  std::string input;         // the definition file
  std::string settingsFile;  // --settings FILE; empty when not given
  std::string outDir;        // --out-dir DIR (-o DIR); empty: the unit goes beside the input
  std::string depFile;       // --depfile FILE; empty when not given
  bool strict = false;       // --strict: any warning is an error
  bool check = false;        // --check: compare with the unit on disk, write nothing
  bool verify = false;       // --verify: compile the written unit with Free Pascal
  std::string fpc = "fpc";   // --fpc=PATH: the compiler --verify runs
  std::vector<std::string> fpcOptions;  // --fpc-option=OPT, repeatable
  unsigned fpcTimeout = 600;  // --fpc-timeout=SECONDS: the compile's time limit (0: none)
  std::vector<std::string> ignored;  // arguments after the input
};

// Exit statuses: done (help included), failed, and a command line that
// cannot be understood (nothing read or written).
inline constexpr int kExitDone = 0;
inline constexpr int kExitFailed = 1;
inline constexpr int kExitUsage = 2;

struct TCommandLineResult {
  // The run to make; empty when the command line's work is done.
  std::optional<TRunOptions> run;
  // The exit status when there is no run (help: 0, refusal: 1, usage: 2).
  int exitCode = kExitDone;
};

// Looks at the command line (`args` without the program itself) and either
// prints help, a usage error or a refusal, or accepts the first argument
// that is not one of our switches as the input.  Our switches (the table in
// Morvane_CommandLine.cpp) and the help words count anywhere on the line; an
// unknown "--word", or a switch without its value, is a usage error; after
// "--" no argument is one of our switches.  Touches no file.
TCommandLineResult HandleCommandLine(std::span<const std::string_view> args);

// The help text of a level in `language`, exactly as it goes to the console
// (the console's character set, CR LF line ends), for an executable at
// `exePath`.
std::string HelpText(THelpLevel level, std::string_view exePath,
                     platform::TLanguage language = platform::UserLanguage());

}  // namespace morvane
