#include "Morvane_Error.h"

#include <cstring>
#include <exception>

namespace morvane {

namespace {

std::string Substitute(const std::string& format, const std::string& arg) {
  std::string text = format;
  if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, arg);
  return text;
}

}  // namespace

Error::Error(std::string format, std::string arg, std::string reason)
    : std::runtime_error(Substitute(format, arg)),
      FFormat(std::move(format)),
      FArg(std::move(arg)),
      FReason(std::move(reason)) {}

void ThrowIoError(const std::string& path, const char* what, int err) {
  ThrowIoError(path, what, err != 0 ? std::string(std::strerror(err)) : std::string());
}

void ThrowIoError(const std::string& path, const char* what, const std::string& reason) {
  // The whole line is the system's bytes (path, locale's reason) plus ASCII,
  // so it all goes out unconverted.
  std::string text = path + ": " + what;
  if (!reason.empty()) text += ": " + reason;
  throw Error("%s", std::move(text), reason);
}

namespace {

TWorkingOn* g_working_on = nullptr;
// The innermost scope that an error left, kept for the report (moved, so
// that keeping it takes no memory while running out of it).
std::string g_failed_path;
const char* g_failed_what = nullptr;

}  // namespace

TWorkingOn::TWorkingOn(std::string path, const char* what)
    : FPath(std::move(path)),
      FWhat(what),
      FOuter(g_working_on),
      FErrors(std::uncaught_exceptions()) {
  g_working_on = this;
}

TWorkingOn::~TWorkingOn() {
  g_working_on = FOuter;
  if (std::uncaught_exceptions() > FErrors && !g_failed_what) {
    g_failed_path = std::move(FPath);
    g_failed_what = FWhat;
  }
}

std::string TWorkingOn::OutOfMemory() {
  if (g_failed_what) return g_failed_path + ": " + g_failed_what + ": out of memory";
  if (g_working_on) return g_working_on->FPath + ": " + g_working_on->FWhat + ": out of memory";
  return "out of memory";
}

}  // namespace morvane
