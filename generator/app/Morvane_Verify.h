// --verify: the written unit compiled by Free Pascal, and each of the
// compiler's errors reported at the line of the definition file (or of the
// companion file) that made the offending unit line.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Morvane_LineMap.h"

namespace morvane {

struct TVerifyOptions {
  std::string FCompiler = "fpc";        // --fpc=PATH
  std::vector<std::string> FOptions;    // --fpc-option=OPT, in their order
  std::string FExecutable;              // the generator's own path, for its Pascal units
};

// The folder of the shipped Pascal units for a generator at `exePath`, the
// first that holds Morvane_common.pas of: "pascal" beside a built generator,
// "../share/morvane/pascal" from an installed one, the generator's own
// folder; empty when none does.
std::string ShippedPascalFolder(std::string_view exePath);

// One error of the compiler: the file it names (as printed), its line and
// column (0 when not given), and its text.
struct TCompilerError {
  std::string FFile;
  size_t FLine = 0;
  size_t FColumn = 0;
  std::string FText;
};

// The errors in the compiler's output ("x.pas(12,5) Error: ..." and
// "Fatal: ..." lines), less its summaries ("There were 2 errors...",
// "Compilation aborted").
std::vector<TCompilerError> ParseCompilerErrors(std::string_view output);

// The report lines for `errors` of the unit `unitPath` written from
// `input` (and its companion file), each ended with CR LF.
std::string MapCompilerErrors(std::span<const TCompilerError> errors, std::string_view unitText,
                              const TLineMap& map, const std::string& input,
                              const std::string& unitPath);

// Compiles the unit at `unitPath` in a temporary folder that is removed
// afterwards, and reports each error on standard error.  Returns 0 when the
// unit compiles, 1 when the compiler refuses it, 2 when no compiler runs
// or no temporary folder can be made (one line on standard error).
int VerifyUnit(const std::string& unitPath, const std::string& input, const TLineMap& map,
               const TVerifyOptions& options);

}  // namespace morvane
