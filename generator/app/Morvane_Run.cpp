#include "Morvane_Run.h"

#include <algorithm>
#include <optional>

#include "Morvane_CompareSink.h"
#include "Morvane_Error.h"
#include "Morvane_OutputFile.h"
#include "Morvane_Pipeline.h"
#include "Morvane_Platform.h"
#include "Morvane_Quoted.h"
#include "Morvane_Texts.h"
#include "Morvane_Verify.h"
#include "Morvane_WriteUnit.h"
#include "Morvane_ini.h"

namespace morvane {

namespace {

// A command-line argument as a shell takes it back: quoted when it holds
// anything but letters, digits and a few safe signs.
std::string ShellWord(std::string_view arg) {
  constexpr std::string_view kSafe =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-+./:=,@%";
  if (!arg.empty() && arg.find_first_not_of(kSafe) == std::string_view::npos)
    return std::string(arg);
  std::string quoted = "'";
  for (const char c : arg)
    quoted += c == '\'' ? std::string_view("'\\''") : std::string_view(&c, 1);
  return quoted + "'";
}

// The command that writes the unit this run compares: the switches that
// change which unit it is or what goes into it, then the input.
std::string WriteCommand(const TRunOptions& options) {
  std::string command = "Morvane";
  if (!options.settingsFile.empty()) command += " --settings " + ShellWord(options.settingsFile);
  if (!options.outDir.empty()) command += " --out-dir " + ShellWord(options.outDir);
  if (options.input.starts_with('-')) command += " --";
  return command + " " + ShellWord(options.input);
}

// --check: is the unit on disk what this run would write?  One line on
// standard error when it is not.
int CheckUnit(const TChecked& checked, const TRunOptions& options, const TRunPaths& paths,
              const std::string& useUnit) {
  const std::string& unit = paths.FUnit;
  if (!platform::FileExists(unit)) {
    platform::WriteStderr(ConsoleLine(TText::CheckMissing,
                                      {EscapedText(unit), EscapedText(WriteCommand(options))}));
    return 1;
  }
  // Compared piece by piece as it is written: the memory of a normal run.
  TWorkingOn working(unit, TIoWhat::Read);
  TCompareSink compare(unit);
  WriteUnit(compare, checked.List(), paths.FUnitName, useUnit, checked.Companion());
  if (!compare.Same()) {
    platform::WriteStderr(ConsoleLine(TText::CheckOutOfDate,
                                      {EscapedText(unit), EscapedText(WriteCommand(options))}));
    return 1;
  }
  return 0;
}

}  // namespace

int GenerationRun(const TRunOptions& options) {
  // Every path at once, and checked before anything is read or written.
  const TRunPaths paths = RunPathsOf(options);
  if (UnitIsInput(paths)) {
    platform::WriteStdout(ConsoleLine(TText::RefusePas));
    return 1;
  }
  CheckRunPaths(paths);
  const std::string& input = paths.FInput;
  if (!options.ignored.empty()) {
    std::string line = ConsoleText(TText::IgnoredArguments);
    for (const std::string& arg : options.ignored) line.append(" ").append(EscapedText(arg));
    platform::WriteStderr(line + "\r\n");
  }
  TIniter settings(paths.FSettings, paths.FSettingsNamed);
  ApplySettings(settings);
  // --check writes nothing, the settings neither.
  auto saveSettings = [&] {
    if (!options.check) settings.Destroy();
  };

  // Created before the reading, so that an output that cannot be written
  // is reported before anything else.
  std::optional<TOutputFile> output, depFile;
  if (!options.check) {
    output.emplace(paths.FUnit);
    if (!paths.FDepFile.empty()) depFile.emplace(paths.FDepFile);
  }
  // Each file read once: the definition file into the model's memory, the
  // companion file when there is one.  The pipeline reads the model out of
  // it and checks it, the names that come from elsewhere (the file's name,
  // the settings) too; then each file's diagnostics are reported, the
  // settings file's first.
  TChecked checked;
  std::optional<TWorkingOn> working(std::in_place, input, TIoWhat::Read);
  std::pmr::string text = platform::ReadFile(input, checked.Memory());
  std::optional<std::pmr::string> companion;
  if (platform::FileExists(paths.FCompanion))
    companion = platform::ReadFile(paths.FCompanion, checked.Memory());
  ReadAndCheck(checked, std::move(text), std::move(companion), paths.FUnitName, settings,
               [&](std::string_view key) { return settings.KeyLine(key); });
  const bool wellFormed = checked.WellFormed();
  const bool warned = !options.ignored.empty() || checked.HasWarnings();
  auto toStderr = [](std::string_view piece) { platform::WriteStderr(piece); };
  // With --verify, a unit that is written is judged by the compiler: the
  // warnings wait for its word, and those that it contradicts (it accepts
  // the unit) are not shown.
  const bool compilerJudges =
      options.verify && !options.check && checked.Writable() && !(options.strict && warned);
  auto reportAll = [&] {
    checked.Report(settings.GetFileName(), input, paths.FCompanion, toStderr, [&] {
      if (!wellFormed) platform::WriteStdout(ConsoleLine(TText::Malformed));
    });
  };
  if (!compilerJudges) reportAll();
  if (!wellFormed) {
    saveSettings();
    return 1;
  }
  // An initial value that no unit can take: an error of the run, which
  // saves nothing.
  if (!checked.Writable()) return 1;
  if (options.strict && warned) {
    platform::WriteStderr(ConsoleLine(TText::StrictNoUnit, {EscapedText(input)}));
    saveSettings();
    return 1;
  }
  working.reset();
  if (options.check) return CheckUnit(checked, options, paths, settings.GetUseUnit());
  // Whatever stops the writing, the warnings that waited are shown.
  bool waiting = compilerJudges;
  try {
    working.emplace(paths.FUnit, TIoWhat::Write);
    // The map of unit lines to their sources is kept for --verify alone.
    TLineMap map;
    WriteUnit(*output, checked.List(), paths.FUnitName, settings.GetUseUnit(), checked.Companion(),
              options.verify ? &map : nullptr);
    // Without a companion, the input's folder is named too, so that one that
    // is added there makes the build tool run the generator again; not when
    // the unit is written there (the build's own files would change it).
    const bool withCompanion = checked.Companion().has_value();
    const bool withFolder = depFile && !withCompanion && !paths.FOutDir.empty() &&
                            !platform::SameFile(InputFolder(paths), paths.FOutDir);
    const std::string rule =
        depFile ? DependencyRule(paths, withCompanion, withFolder) : std::string();
    // The unit first: settings that cannot be saved do not cost the unit.
    output->Commit();
    working.reset();
    settings.iniWrite();
    settings.Destroy();
    // Last, so that it names the files of a run that went through.
    if (depFile) {
      depFile->Write(rule);
      depFile->Commit();
    }
    // The unit is at least as new as the folder it depends on, whatever of
    // this run's files (the dependency file, the settings) went there.
    if (withFolder) platform::TouchFile(paths.FUnit);
    if (options.verify) {
      TVerifyOptions verify;
      verify.FCompiler = options.fpc;
      verify.FOptions = options.fpcOptions;
      verify.FExecutable = platform::ExecutablePath();
      verify.FTimeLimit = options.fpcTimeout;
      const TVerifyResult verified = VerifyUnit(paths.FUnit, input, map, verify);
      waiting = false;
      if (verified.FStatus == 0)
        checked.ReportLoss(settings.GetFileName(), input, paths.FCompanion, toStderr);
      else
        reportAll();
      platform::WriteStderr(verified.FReport);
      return verified.FStatus;
    }
  } catch (...) {
    if (waiting) reportAll();
    throw;
  }
  return 0;
}

}  // namespace morvane
