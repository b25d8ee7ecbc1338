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
  // `format` holds "%s" once, or not at all; `arg` replaces it.  `reason`
  // is the system's word for why ("Permission denied"), or empty.
  Error(std::string format, std::string arg = {}, std::string reason = {});

  const std::string& format() const { return FFormat; }
  const std::string& arg() const { return FArg; }
  // The system's reason, in its own bytes.  An error built by ThrowIoError
  // ends its message with it; a message in fixed words ("%s に書き込めません")
  // leaves it out, and the generator's report adds it after ": ".
  const std::string& Reason() const { return FReason; }

 private:
  std::string FFormat;
  std::string FArg;
  std::string FReason;
};

// "<path>: <what>: <system reason for errno>", for failed file operations.
[[noreturn]] void ThrowIoError(const std::string& path, const char* what, int err);
// The same with a reason in our own words ("not a regular file (FIFO)").
[[noreturn]] void ThrowIoError(const std::string& path, const char* what,
                               const std::string& reason);

// What the run is reading or writing, for the one line that reports running
// out of memory: the innermost scope's file and verb ("cannot read",
// "cannot write").
class TWorkingOn {
 public:
  TWorkingOn(std::string path, const char* what);
  ~TWorkingOn();
  TWorkingOn(const TWorkingOn&) = delete;
  TWorkingOn& operator=(const TWorkingOn&) = delete;

  // "<path>: <what>: out of memory", for the innermost scope that the
  // error left (or is in); "out of memory" outside any scope.
  static std::string OutOfMemory();

 private:
  std::string FPath;
  const char* FWhat;
  TWorkingOn* FOuter;
  int FErrors;  // errors under way when the scope began
};

}  // namespace morvane
