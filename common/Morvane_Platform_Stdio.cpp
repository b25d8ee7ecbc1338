// The part of the platform layer that standard C covers on every system:
// the console streams.
#include <cerrno>
#include <cstdio>

#include "Morvane_Error.h"
#include "Morvane_Platform.h"

namespace morvane::platform {

namespace {

void WriteAll(std::FILE* stream, std::string_view bytes, const char* name) {
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), stream) != bytes.size())
    ThrowIoError(name, "cannot write", errno);
}

}  // namespace

void WriteStdout(std::string_view bytes) { WriteAll(stdout, bytes, "standard output"); }

void WriteStderr(std::string_view bytes) {
  WriteAll(stderr, bytes, "standard error");
  std::fflush(stderr);
}

void FlushStdout() {
  if (std::fflush(stdout) != 0) ThrowIoError("standard output", "cannot write", errno);
}

}  // namespace morvane::platform
