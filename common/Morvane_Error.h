// The one error type of both programs.
//
// The generator's own code catches nothing: whatever fails raises an Error and
// the entry point reports it.  A message is a UTF-8 text (our own words, which
// the console converts to the user's character set) with at most one "%s" for
// a raw argument such as a path, which is shown exactly as the system gave it.
#pragma once

#include <stdexcept>
#include <string>

namespace morvane {

class Error : public std::runtime_error {
 public:
  // `format` holds "%s" once, or not at all; `arg` replaces it.
  Error(std::string format, std::string arg = {});

  const std::string& format() const { return FFormat; }
  const std::string& arg() const { return FArg; }

 private:
  std::string FFormat;
  std::string FArg;
};

// "<path>: <what>: <system reason for errno>", for failed file operations.
[[noreturn]] void ThrowIoError(const std::string& path, const char* what, int err);

}  // namespace morvane
