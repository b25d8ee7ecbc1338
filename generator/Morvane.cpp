// Morvane: writes an Object Pascal unit from a definition file of classes
// and fields.  `Morvane Sample.txt` writes Sample.pas beside it.
//
// The generator's own code catches no error; main plays the part of the
// system's handler of uncaught errors: one line on standard error, exit 1.

#include <exception>
#include <string_view>
#include <vector>

#include "Morvane_CommandLine.h"
#include "Morvane_Error.h"
#include "Morvane_Platform.h"
#include "Morvane_Run.h"

namespace {

void ReportUncaught(const std::exception& e) {
  using namespace morvane;
  std::string line;
  if (const auto* error = dynamic_cast<const Error*>(&e)) {
    // Our words converted for the console, the system's bytes as they are.
    const std::string& format = error->format();
    const size_t at = format.find("%s");
    if (at == std::string::npos) {
      line = platform::ToConsoleCharset(format);
    } else {
      line = platform::ToConsoleCharset(format.substr(0, at)) + error->arg() +
             platform::ToConsoleCharset(format.substr(at + 2));
    }
    // A message in fixed words ("%s に書き込めません") is followed by the
    // system's reason, when there is one, on the same line.
    const std::string& reason = error->Reason();
    if (!reason.empty() && !line.ends_with(": " + reason)) line += ": " + reason;
  } else {
    line = e.what();
  }
  try {
    platform::WriteStderr(line + "\r\n");
  } catch (...) {
    // Nowhere left to report to.
  }
}

}  // namespace

int main(int argc, char** argv) {
  // A closed standard output or error is a write error from here on, not
  // the end of the process: the run reports it (where it still can) and
  // exits with 1, and whatever it was writing is cleaned up.
  morvane::platform::InitProcess(argc > 0 ? argv[0] : nullptr);
  try {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const morvane::TCommandLineResult command = morvane::HandleCommandLine(args);
    const int exitCode = command.run ? morvane::GenerationRun(*command.run) : command.exitCode;
    morvane::platform::FlushStdout();
    return exitCode;
  } catch (const std::exception& e) {
    ReportUncaught(e);
    return 1;
  }
}
