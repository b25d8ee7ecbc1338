// The one error type of both programs.
//
// The generator's own code catches nothing: whatever fails raises an Error and
// the entry point reports it.  A message is a UTF-8 text (our own words, which
// the console converts to the user's character set) with at most one "%s" for
// a raw argument such as a path, which is shown exactly as the system gave it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace morvane {

// What an operation on a file could not do, as a code, so that the
// generator's report words it in the user's language; IoWhatText gives the
// English words that what() holds.
enum class TIoWhat : uint8_t {
  None,            // no operation on a file
  Open,            // "cannot open"
  Read,            // "cannot read"
  Write,           // "cannot write"
  SetTime,         // "cannot set the time of"
  CreateFolder,    // "cannot create the folder"
  LockFolder,      // "cannot lock its folder"
  Locate,          // "cannot locate"
  WriteUnitThere,  // "cannot write the unit there"
  WriteStdout,     // "cannot write", said of standard output (a name the report words too)
};
const char* IoWhatText(TIoWhat what);

// Why an operation on a file was refused, in our own words where the
// system has none: a code, so that the generator's report words it in the
// user's language, and what fills it in (a user's number, a count of
// seconds); OwnReasonText gives the English words that what() holds.
enum class TOwnReason : uint8_t {
  None,
  NotRegularFifo,          // "not a regular file (FIFO)"
  NotRegularCharDevice,    // "not a regular file (character device)"
  NotRegularBlockDevice,   // "not a regular file (block device)"
  NotRegularSocket,        // "not a regular file (socket)"
  NotRegularSpecial,       // "not a regular file (special file)"
  NotRegularDeviceOrPipe,  // "not a regular file (device or pipe)"
  LinkOfOtherUser,         // FArg: the link owner's number
  LockHeld,                // FArg: the seconds waited
};
struct TOwnWhy {
  TOwnReason FReason = TOwnReason::None;
  std::string FArg = {};
  std::string FPath = {};  // the file it is said of, before the words, when not the error's own
};
std::string OwnReasonText(const TOwnWhy& why);

class Error : public std::runtime_error {
 public:
  // `format` holds "%s" once, or not at all; `arg` replaces it.  `reason`
  // is the system's word for why ("Permission denied"), or empty.
  Error(std::string format, std::string arg = {}, std::string reason = {});
  // An input or output error (ThrowIoError): "<path>: <what>[: <reason>]".
  Error(const std::string& path, TIoWhat what, const std::string& reason);

  const std::string& format() const { return FFormat; }
  const std::string& arg() const { return FArg; }
  // The system's reason, in its own bytes.  An error built by ThrowIoError
  // ends its message with it; a message in fixed words ("%s に書き込めません")
  // leaves it out, and the generator's report adds it after ": ".
  const std::string& Reason() const { return FReason; }
  // For an error of ThrowIoError: what could not be done, and to which path
  // (TIoWhat::None for any other error).
  TIoWhat IoWhat() const { return FIoWhat; }
  const std::string& Path() const { return FPath; }
  // The reason in our own words, when Reason() is one (TOwnReason::None
  // for the system's).
  const TOwnWhy& OwnReason() const { return FOwnReason; }
  void SetOwnReason(TOwnWhy why) { FOwnReason = std::move(why); }

 private:
  std::string FFormat;
  std::string FArg;
  std::string FReason;
  TIoWhat FIoWhat = TIoWhat::None;
  std::string FPath;
  TOwnWhy FOwnReason;
};

// "<path>: <what>: <system reason for errno>", for failed file operations.
[[noreturn]] void ThrowIoError(const std::string& path, TIoWhat what, int err);
// The same with a reason of the system's words given apart.
[[noreturn]] void ThrowIoError(const std::string& path, TIoWhat what, const std::string& reason);
// The same with a reason in our own words ("not a regular file (FIFO)").
[[noreturn]] void ThrowIoError(const std::string& path, TIoWhat what, const TOwnWhy& why);

// What the run is reading or writing, for the one line that reports running
// out of memory: the innermost scope's file and verb ("cannot read",
// "cannot write").
class TWorkingOn {
 public:
  TWorkingOn(std::string path, TIoWhat what);
  ~TWorkingOn();
  TWorkingOn(const TWorkingOn&) = delete;
  TWorkingOn& operator=(const TWorkingOn&) = delete;

  // For "<path>: <what>: out of memory": the innermost scope that the
  // error left (or is in), its path set and what it was doing returned;
  // TIoWhat::None outside any scope ("out of memory" alone).
  static TIoWhat FailedOn(std::string& path);

 private:
  std::string FPath;
  TIoWhat FWhat;
  TWorkingOn* FOuter;
  int FErrors;  // errors under way when the scope began
};

}  // namespace morvane
