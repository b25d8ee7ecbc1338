#include "Morvane_Run.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "Morvane_GeneratedNames.h"
#include "Morvane_Diagnostics.h"
#include "Morvane_FileName.h"
#include "Morvane_OutputFile.h"
#include "Morvane_Platform.h"
#include "Morvane_TextReader.h"
#include "Morvane_Texts.h"
#include "Morvane_TyperList.h"
#include "Morvane_Verify.h"
#include "Morvane_WritePas.h"
#include "Morvane_ini.h"

namespace morvane {

namespace {

// The companion file's lines, copied as read.  Read-then-test, so an empty
// companion file gives one empty line.
void CopyCompanion(const std::string& path) {
  const std::pmr::string text = platform::ReadFile(path);
  TTextReader reader(text);
  size_t line = 0;
  do {
    WritePas->Source(TSourceFile::Companion, ++line);
    WritePas->WriteLine(reader.ReadLine());
  } while (!reader.Eof());
  // What the compiler finds wrong at "implementation" was left open there.
}

}  // namespace

void WriteUnit(TTextSink& sink, const TTyperList& list, const std::string& input,
               const std::string& useUnit, TLineMap* map) {
  TWritePas writer(sink, map);
  TWriterScope scope(writer);
  WritePas->WriteLine("unit ", ChangeFileExt(ExtractFileName(input), ""), ";");
  WritePas->WriteLine("interface");
  WritePas->WriteLine("uses");
  WritePas->WriteLineAt(1, kUsedUnits[0], ",");
  if (!useUnit.empty()) WritePas->WriteLineAt(1, useUnit, ",");
  WritePas->WriteLineAt(1, kUsedUnits[1], ";");
  WritePas->WriteLine("type");
  list.WriteTypeSection();
  if (const std::string companion = ChangeFileExt(input, ".const");
      platform::FileExists(companion)) {
    WritePas->WriteLine();
    CopyCompanion(companion);
  }
  WritePas->WriteLine();
  WritePas->WriteLine("implementation");
  WritePas->Source(0);
  list.WriteImplementations();
  list.WriteIniRead();
  list.WriteIniWrite();
  WritePas->WriteLine("end.");
}

std::string SettingsFileOf(const TRunOptions& options) {
  if (!options.settingsFile.empty()) return options.settingsFile;
  const char* fromEnvironment = std::getenv("MORVANE_SETTINGS");
  return fromEnvironment ? fromEnvironment : "";
}

namespace {

// --check: is the unit on disk what this run would write?  One line on
// standard error when it is not.
int CheckUnit(const TTyperList& list, const std::string& input, const std::string& useUnit) {
  const std::string unit = TWritePas::OutputPath(input);
  if (!platform::FileExists(unit)) {
    platform::WriteStderr(unit + ": missing: run Morvane " + input + " to write it\r\n");
    return 1;
  }
  const std::pmr::string onDisk = platform::ReadFile(unit);
  TStringSink wouldWrite;
  WriteUnit(wouldWrite, list, input, useUnit);
  if (std::string_view(onDisk) != wouldWrite.Text()) {
    platform::WriteStderr(unit + ": out of date: run Morvane " + input + " to write it again\r\n");
    return 1;
  }
  return 0;
}

}  // namespace

int GenerationRun(const TRunOptions& options) {
  const std::string& input = options.input;
  // Whether anything was reported as a warning, for --strict.
  bool warned = !options.ignored.empty();
  if (!options.ignored.empty()) {
    std::string line = "Morvane: warning: arguments after the input file are ignored:";
    for (const std::string& arg : options.ignored) line.append(" ").append(arg);
    platform::WriteStderr(line + "\r\n");
  }
  TIniter settings(SettingsFileOf(options));
  ApplySettings(settings);
  // --check writes nothing, the settings neither.
  auto saveSettings = [&] {
    if (!options.check) settings.Destroy();
  };

  // Created before the reading, so that an output that cannot be written
  // is reported before anything else.
  std::optional<TOutputFile> output;
  if (!options.check) output.emplace(TWritePas::OutputPath(input));
  // The reading builds the model and checks it; the run adds the checks of
  // the names that come from elsewhere, and reports.
  TTyperList list;
  const bool wellFormed = list.ReadDefinitions(input, settings.GetUseUnit());
  const std::string unitName = ChangeFileExt(ExtractFileName(input), "");
  TDiagnostics& diagnostics = list.Diagnostics();
  CheckUnitName(diagnostics.Keep(unitName), settings.GetUseUnit(), list.Fields(),
                list.HasIniClass(), diagnostics);
  {
    // Settings that make invalid identifiers, at the lines of their keys.
    const bool withFields = std::any_of(list.GetClasses().begin(), list.GetClasses().end(),
                                        [](const TTyper* c) { return dynamic_cast<const TFielderList*>(c) != nullptr; });
    TDiagnostics found;
    CheckSettings(settings, [&](std::string_view key) { return settings.KeyLine(key); },
                  withFields, list.HasIniClass(), found);
    found.Report(settings.GetFileName(), [](std::string_view piece) { platform::WriteStderr(piece); });
    warned = warned || found.HasWarnings();
  }
  if (!wellFormed) platform::WriteStdout(platform::ToConsoleCharset(kMalformed) + "\r\n");
  diagnostics.Report(input, [](std::string_view piece) { platform::WriteStderr(piece); });
  warned = warned || diagnostics.HasWarnings();
  const TDiagnostics& companion = list.CompanionDiagnostics();
  companion.Report(ChangeFileExt(input, ".const"),
                   [](std::string_view piece) { platform::WriteStderr(piece); });
  warned = warned || companion.HasWarnings();
  if (!wellFormed) {
    saveSettings();
    return 1;
  }
  // An initial value that no unit can take: an error of the run, which
  // saves nothing.
  if (diagnostics.HasErrors()) return 1;
  if (options.strict && warned) {
    platform::WriteStderr(input + ": warnings are errors with --strict: no unit written\r\n");
    saveSettings();
    return 1;
  }
  if (options.check) return CheckUnit(list, input, settings.GetUseUnit());
  // The map of unit lines to their sources is kept for --verify alone.
  TLineMap map;
  WriteUnit(*output, list, input, settings.GetUseUnit(), options.verify ? &map : nullptr);
  // The unit first: settings that cannot be saved do not cost the unit.
  output->Commit();
  settings.iniWrite();
  settings.Destroy();
  if (options.verify) {
    TVerifyOptions verify;
    verify.FCompiler = options.fpc;
    verify.FOptions = options.fpcOptions;
    verify.FExecutable = platform::ExecutablePath();
    return VerifyUnit(TWritePas::OutputPath(input), input, map, verify);
  }
  return 0;
}

}  // namespace morvane
