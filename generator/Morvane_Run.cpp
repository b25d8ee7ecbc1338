#include "Morvane_Run.h"

#include <memory>

#include "Morvane_FileName.h"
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
  const std::string text = platform::ReadFile(path);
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

int GenerationRun(const std::string& input) {
  auto settings = std::make_unique<TIniter>();
  auto writer = std::make_unique<TWritePas>(input);
  WritePas = writer.get();
  auto list = std::make_unique<TTyperList>(false);

  const int32_t tab = settings->GetTab();
  IndentUnit.assign(tab > 0 ? static_cast<size_t>(tab) : 0, ' ');
  SetNameValues(*settings);

  int exit_code = 0;
  if (list->ReadDefinitions(input)) {
    list->CheckInitialValues(input);
    WriteUnit(*list, input, settings->GetUseUnit());
    settings->iniWrite();
    writer->Commit();
  } else {
    platform::WriteStdout(platform::ToConsoleCharset(kMalformed) + "\r\n");
    const ReadFailure& failure = *list->Failure();
    platform::WriteStderr(input + ":" + std::to_string(failure.line) + ": " + failure.why + "\r\n");
    exit_code = 1;
  }

  writer.reset();
  WritePas = nullptr;
  list.reset();
  settings->Destroy();
  settings.reset();
  return exit_code;
}

}  // namespace morvane
