/*
 * Builds Error messages. The plain form puts one argument into a format; the input-output form
 * builds "<path>: <what>[: <reason>]" and records the code and path for the report. TWorkingOn
 * scopes form a stack through a global pointer, and the first scope that an exception unwinds
 * records its path and verb, so FailedOn can still name it once the stack is gone.
 */
#include "Morvane_Error.h"

#include <cstring>
#include <exception>

namespace morvane {

namespace {

std::string Substitute(const std::string& format, const std::string& arg) {
  std::string text = format;
  // Only the first "%s" is replaced. A format without one is the message as it stands, and arg
  // then shows only in arg().
  if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, arg);
  return text;
}

}  // namespace

const char* IoWhatText(TIoWhat what) {
  switch (what) {
    case TIoWhat::Open: return "cannot open";
    case TIoWhat::Read: return "cannot read";
    case TIoWhat::Write:
    case TIoWhat::WriteStdout: return "cannot write";
    case TIoWhat::SetTime: return "cannot set the time of";
    case TIoWhat::CreateFolder: return "cannot create the folder";
    case TIoWhat::LockFolder: return "cannot lock its folder";
    case TIoWhat::Locate: return "cannot locate";
    case TIoWhat::WriteUnitThere: return "cannot write the unit there";
    case TIoWhat::None: break;
  }
  return "";
}

namespace {

std::string OwnWords(const TOwnWhy& why) {
  switch (why.FReason) {
    case TOwnReason::NotRegularFifo: return "not a regular file (FIFO)";
    case TOwnReason::NotRegularCharDevice: return "not a regular file (character device)";
    case TOwnReason::NotRegularBlockDevice: return "not a regular file (block device)";
    case TOwnReason::NotRegularSocket: return "not a regular file (socket)";
    case TOwnReason::NotRegularSpecial: return "not a regular file (special file)";
    case TOwnReason::NotRegularDeviceOrPipe: return "not a regular file (device or pipe)";
    case TOwnReason::LinkOfOtherUser:
      return "link owned by another user (uid " + why.FArg +
             ") in a world-writable sticky folder: not followed";
    case TOwnReason::LockHeld:
      return "another process has held the lock for " + why.FArg + " seconds";
    case TOwnReason::None: break;
  }
  return {};
}

}  // namespace

std::string OwnReasonText(const TOwnWhy& why) {
  // For path "a.ini", LockHeld and FArg "30" this gives "a.ini: another process has held the lock
  // for 30 seconds".
  return why.FPath.empty() ? OwnWords(why) : why.FPath + ": " + OwnWords(why);
}

Error::Error(std::string format, std::string arg, std::string reason)
    : std::runtime_error(Substitute(format, arg)),
      FFormat(std::move(format)),
      FArg(std::move(arg)),
      FReason(std::move(reason)) {}

namespace {

std::string IoErrorText(const std::string& path, TIoWhat what, const std::string& reason) {
  std::string text = path + ": " + IoWhatText(what);
  // An empty reason, as errno 0 gives, leaves "<path>: <what>".
  if (!reason.empty()) text += ": " + reason;
  return text;
}

}  // namespace

// The whole line is the system's bytes (path, the locale's reason) plus
// ASCII.
Error::Error(const std::string& path, TIoWhat what, const std::string& reason)
    : Error("%s", IoErrorText(path, what, reason), reason) {
  // The delegated constructor passes the whole line as the argument of "%s", so "%s" inside a path
  // or reason is never substituted.
  FIoWhat = what;
  FPath = path;
}

void ThrowIoError(const std::string& path, TIoWhat what, int err) {
  ThrowIoError(path, what, err != 0 ? std::string(std::strerror(err)) : std::string());
}

void ThrowIoError(const std::string& path, TIoWhat what, const std::string& reason) {
  throw Error(path, what, reason);
}

void ThrowIoError(const std::string& path, TIoWhat what, const TOwnWhy& why) {
  Error error(path, what, OwnReasonText(why));
  // The code goes along with the English words, so the report can word the reason in the user's
  // language.
  error.SetOwnReason(why);
  throw error;
}

namespace {

TWorkingOn* g_working_on = nullptr;
// The innermost scope that an error left, kept for the report (moved, so
// that keeping it takes no memory while running out of it).
std::string g_failed_path;
TIoWhat g_failed_what = TIoWhat::None;

}  // namespace

TWorkingOn::TWorkingOn(std::string path, TIoWhat what)
    : FPath(std::move(path)),
      FWhat(what),
      FOuter(g_working_on),
      FErrors(std::uncaught_exceptions()) {
  g_working_on = this;
}

TWorkingOn::~TWorkingOn() {
  g_working_on = FOuter;
  // A higher exception count than at construction means the scope is left by unwinding. Only the
  // first such scope is kept, and during unwinding that is the innermost.
  if (std::uncaught_exceptions() > FErrors && g_failed_what == TIoWhat::None) {
    g_failed_path = std::move(FPath);
    g_failed_what = FWhat;
  }
}

// A recorded failure comes before a scope that is still open. With neither, the caller reports
// without a path.
TIoWhat TWorkingOn::FailedOn(std::string& path) {
  if (g_failed_what != TIoWhat::None) {
    path = g_failed_path;
    return g_failed_what;
  }
  if (g_working_on) {
    path = g_working_on->FPath;
    return g_working_on->FWhat;
  }
  return TIoWhat::None;
}

}  // namespace morvane
