#include "Morvane_Error.h"

#include <cstring>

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

}  // namespace morvane
