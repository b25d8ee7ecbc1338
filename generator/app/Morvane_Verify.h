// --verify: the written unit compiled by Free Pascal, and each of the
// compiler's errors reported at the line of the definition file (or of the
// companion file) that made the offending unit line.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Morvane_LineMap.h"

namespace morvane {

// The time limit of a compile when none is given (--fpc-timeout), in
// seconds.
inline constexpr unsigned kDefaultCompileTimeLimit = 600;

struct TVerifyOptions {
  std::string FCompiler = "fpc";        // --fpc=PATH
  std::vector<std::string> FOptions;    // --fpc-option=OPT, in their order
  std::string FExecutable;              // the generator's own path, for its Pascal units
  unsigned FTimeLimit = kDefaultCompileTimeLimit;  // --fpc-timeout=SECONDS; 0: none
};

// The folder of the shipped Pascal units for a generator at `exePath`, the
// first that holds Morvane_common.pas of: "pascal" beside a built generator,
// "../share/morvane/pascal" from an installed one, the generator's own
// folder; empty when none does.
std::string ShippedPascalFolder(std::string_view exePath);

// One message of the compiler: the file it names (as printed), its line
// and column (0 when not given), how bad, and its text.
enum class TCompilerLevel { Error, Warning };
struct TCompilerError {
  std::string FFile;
  size_t FLine = 0;
  size_t FColumn = 0;
  std::string FText;
  TCompilerLevel FLevel = TCompilerLevel::Error;
};

// One line of the compiler's output read: "x.pas(12,5) Error: ...",
// "x.pas(12) Fatal: ...", "Error: ..." (errors) and "x.pas(3,1) Warning:
// ..." (warnings); nullopt for any other line.
std::optional<TCompilerError> ParseCompilerLine(std::string_view line);

// Whether an error is one of the compiler's summaries ("There were 2
// errors...", "Compilation aborted", "... returned an error exitcode").
bool IsCompilerSummary(const TCompilerError& error);

// Whether an error is the failure of a tool or of the system rather than of
// the source ("Error while assembling", "Can't create object file", "I/O
// error: Disk Full", "Internal error", ...), which the compiler may put at
// a line too.
bool IsToolFailure(std::string_view text);

// The errors in the compiler's output, less its summaries.
std::vector<TCompilerError> ParseCompilerErrors(std::string_view output);

// The line of the companion text `companion` where something opened is
// never closed: a comment ("{", "(*"), or a condition ({$IFDEF}, {$IFNDEF},
// {$IF}, {$IFOPT} without {$ENDIF} or {$IFEND}), the first such; 0 when
// everything is closed.  The compiler reports these at the end of the
// unit, which no line of the definition or companion file made.
size_t LineLeftOpen(std::string_view companion);

// Where the compiler's messages of the unit `unitPath` (its text
// `unitText`, written from `input` and its companion) are reported.
class TErrorPlaces {
 public:
  TErrorPlaces(std::string_view unitText, const TLineMap& map, const std::string& input,
               const std::string& unitPath, size_t companionOpenLine = 0);
  // The report line of `error`, with the compiler's position after the
  // text when it is mapped, ended with CR LF; every byte of it safe to
  // print.
  std::string Line(const TCompilerError& error) const;

 private:
  std::string_view FUnitText;
  const TLineMap& FMap;
  std::string FInput;
  std::string FUnitPath;
  size_t FCompanionOpenLine;
  size_t FCompanionStart;
};

// The report lines for `errors` (as TErrorPlaces::Line gives them).
std::string MapCompilerErrors(std::span<const TCompilerError> errors, std::string_view unitText,
                              const TLineMap& map, const std::string& input,
                              const std::string& unitPath);

// What the compile came to: 0 when the compiler accepts the unit, 1 when it
// refuses it (an error at a line of a Pascal source), 2 when the check
// could not be made (no compiler, no temporary folder, the compiler ended
// by a signal or at the time limit, or failing without naming a line: a
// full disk, the assembler or linker); and the lines to report, each ended
// with CR LF: the compiler's errors, its warnings that a value is cut, and
// why the check could not be made.
struct TVerifyResult {
  int FStatus = 0;
  std::string FReport;
};

// Compiles the unit at `unitPath` in a temporary folder of its own that is
// removed afterwards (see platform::RunProgram).  At most kMostReported
// lines of the compiler are kept, whatever it prints.
inline constexpr size_t kMostReported = 1000;
TVerifyResult VerifyUnit(const std::string& unitPath, const std::string& input,
                         const TLineMap& map, const TVerifyOptions& options);

}  // namespace morvane
