// Morvane: writes an Object Pascal unit from a definition file of classes
// and fields.  `Morvane Sample.txt` writes Sample.pas beside it.
//
// The generator's own code catches no error; main plays the part of the
// system's handler of uncaught errors: one line on standard error, exit 1
// (2 with --check: the unit could not be checked).  Running out of memory
// is such an error, named by what was being read or written.

#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "Morvane_CommandLine.h"
#include "Morvane_Error.h"
#include "Morvane_IniFile.h"
#include "Morvane_Platform.h"
#include "Morvane_Quoted.h"
#include "Morvane_Run.h"
#include "Morvane_RunPaths.h"
#include "Morvane_Texts.h"

namespace {

// The line that reports an uncaught error.
std::string LineOf(const std::exception& e) {
  using namespace morvane;
  std::string line;
  if (const auto* error = dynamic_cast<const Error*>(&e)) {
    // Our words converted for the console, the system's bytes as they are.
    const std::string& format = error->format();
    const size_t at = format.find("%s");
    if (format == kCannotWriteIni) {
      // The INI class's fixed words, in the user's language.
      line = ConsoleText(TText::SettingsNotWritten, {error->arg()});
    } else if (error->IoWhat() != TIoWhat::None) {
      // What could not be done to a file, in the user's language (and the
      // name of standard output with it).
      const std::string path = error->IoWhat() == TIoWhat::WriteStdout
                                   ? ConsoleText(TText::StandardOutput)
                                   : error->Path();
      line = ConsoleText(TextOfIo(error->IoWhat()), {path});
    } else if (at == std::string::npos) {
      line = platform::ToConsoleCharset(format);
    } else {
      line = platform::ToConsoleCharset(format.substr(0, at)) + error->arg() +
             platform::ToConsoleCharset(format.substr(at + 2));
    }
    // A message in fixed words ("%s に書き込めません") is followed by the
    // system's reason, when there is one, on the same line.
    // A reason in our own words, in the user's language too.
    const TOwnWhy& own = error->OwnReason();
    const std::string reason =
        own.FReason == TOwnReason::None
            ? error->Reason()
            : (own.FPath.empty() ? "" : own.FPath + ": ") +
                  ConsoleText(TextOfOwn(own.FReason), {own.FArg});
    if (!reason.empty() && !line.ends_with(": " + reason)) line += ": " + reason;
  } else if (dynamic_cast<const std::bad_alloc*>(&e) ||
             dynamic_cast<const std::length_error*>(&e)) {
    // More than the memory there is (or than a string can hold): named by
    // what was being read or written.
    std::string path;
    const TIoWhat what = TWorkingOn::FailedOn(path);
    line = what == TIoWhat::None
               ? ConsoleText(TText::OutOfMemory)
               : ConsoleText(TextOfIo(what), {path}) + ": " + ConsoleText(TText::OutOfMemory);
  } else {
    line = e.what();
  }
  return line;
}

// Reports an uncaught error on standard error; with --check, as the reason
// why the unit `checked` could not be checked.  Returns the exit status:
// 1, or 2 with --check (1 there means "out of date").
int ReportUncaught(const std::exception& e, const std::string& checked) {
  try {
    std::string line = LineOf(e);
    // Paths in it are the user's: a line end or an escape sequence in one
    // is shown escaped, as in every other message.
    line = morvane::EscapedText(line);
    if (!checked.empty())
      line = morvane::ConsoleText(morvane::TText::CheckFailed, {morvane::EscapedText(checked), line});
    morvane::platform::WriteStderr(line + "\r\n");
  } catch (...) {
    // Nowhere left to report to.
  }
  return checked.empty() ? 1 : 2;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed standard output or error is a write error from here on, not
  // the end of the process: the run reports it (where it still can) and
  // exits with 1, and whatever it was writing is cleaned up.
  morvane::platform::InitProcess(argc > 0 ? argv[0] : nullptr);
  std::string checked;  // with --check, the unit being checked
  try {
    const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    const morvane::TCommandLineResult command = morvane::HandleCommandLine(args);
    if (command.run && command.run->check)
      checked = morvane::UnitPathsOf(command.run->input, command.run->outDir).FUnit;
    const int exitCode = command.run ? morvane::GenerationRun(*command.run) : command.exitCode;
    morvane::platform::FlushStdout();
    return exitCode;
  } catch (const std::exception& e) {
    return ReportUncaught(e, checked);
  }
}
