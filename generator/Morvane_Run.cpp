#include "Morvane_Run.h"

#include <cstdlib>

#include "Morvane_FileName.h"
#include "Morvane_OutputFile.h"
#include "Morvane_Platform.h"
#include "Morvane_TextReader.h"
#include "Morvane_Texts.h"
#include "Morvane_TyperList.h"
#include "Morvane_WritePas.h"
#include "Morvane_ini.h"

namespace morvane {

namespace {

// The companion file's lines, copied as read.  Read-then-test, so an empty
// companion file gives one empty line.
void CopyCompanion(const std::string& path) {
  const std::pmr::string text = platform::ReadFile(path);
  TTextReader reader(text);
  do {
    WritePas->WriteLine(reader.ReadLine());
  } while (!reader.Eof());
}

}  // namespace

void WriteUnit(const TTyperList& list, const std::string& input, const std::string& useUnit) {
  WritePas->WriteLine("unit ", ChangeFileExt(ExtractFileName(input), ""), ";");
  WritePas->WriteLine("interface");
  WritePas->WriteLine("uses");
  WritePas->WriteLineAt(1, "SysUtils,");
  if (!useUnit.empty()) WritePas->WriteLineAt(1, useUnit, ",");
  WritePas->WriteLineAt(1, "IniFiles;");
  WritePas->WriteLine("type");
  list.WriteTypeSection();
  if (const std::string companion = ChangeFileExt(input, ".const");
      platform::FileExists(companion)) {
    WritePas->WriteLine();
    CopyCompanion(companion);
  }
  WritePas->WriteLine();
  WritePas->WriteLine("implementation");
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

int GenerationRun(const TRunOptions& options) {
  const std::string& input = options.input;
  TIniter settings(SettingsFileOf(options));
  ApplySettings(settings);

  // Created before the reading, so that an output that cannot be written
  // is reported before anything else.
  TOutputFile output(TWritePas::OutputPath(input));
  TTyperList list;
  if (!list.ReadDefinitions(input)) {
    platform::WriteStdout(platform::ToConsoleCharset(kMalformed) + "\r\n");
    const ReadFailure& failure = *list.Failure();
    platform::WriteStderr(input + ":" + std::to_string(failure.line) + ": " + failure.why + "\r\n");
    settings.Destroy();
    return 1;
  }
  list.CheckInitialValues(input);
  {
    TWritePas writer(output);
    TWriterScope scope(writer);
    WriteUnit(list, input, settings.GetUseUnit());
  }
  // The unit first: settings that cannot be saved do not cost the unit.
  output.Commit();
  settings.iniWrite();
  settings.Destroy();
  return 0;
}

}  // namespace morvane
