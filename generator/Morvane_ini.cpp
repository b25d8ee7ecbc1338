/*
 * Loads the generator's settings from an INI file and copies them into the globals that emission
 * reads. TOption holds the tab width and the string settings, starting from fixed fallbacks.
 * TIniter adds the file and section, reads them as soon as it is built, and can write them back.
 * IndentUnit and the name globals change only when ApplySettings runs.
 */
#include "Morvane_ini.h"

#include "Morvane_Common.h"
#include "Morvane_FileName.h"
#include "Morvane_Platform.h"
#include "Morvane_WritePas.h"

namespace morvane {

// One global string per name setting, named after its key; each stays empty until ApplySettings
// copies the setting in.
#define MORVANE_NAME_VALUE(key, fallback) std::string key;
MORVANE_NAME_SETTINGS(MORVANE_NAME_VALUE)
#undef MORVANE_NAME_VALUE

void ApplySettings(const TOption& settings) {
  const int32_t tab = settings.GetTab();
  // A tab of 4 gives four spaces; a tab of zero or below gives an empty unit, so nothing is
  // indented.
  IndentUnit.assign(tab > 0 ? static_cast<size_t>(tab) : 0, ' ');
#define MORVANE_COPY(key, fallback) key = settings.Get##key();
  MORVANE_NAME_SETTINGS(MORVANE_COPY)
#undef MORVANE_COPY
}

// --- TOption ---------------------------------------------------------------

TOption::TOption() {
  InitialSelf();
  InitialSuper();
}

void TOption::InitialSelf() {
  FTab = kDefaultTab;
#define MORVANE_INITIAL(key, fallback) F##key = fallback;
  MORVANE_STRING_SETTINGS(MORVANE_INITIAL)
#undef MORVANE_INITIAL
}

void TOption::InitialSuper() {}

void TOption::Initial() {
  InitialSelf();
  InitialSuper();
}

#define MORVANE_PARAMETER(key, fallback) , const std::string& key
void TOption::SetAllSelf(int32_t Tab MORVANE_STRING_SETTINGS(MORVANE_PARAMETER)) {
#undef MORVANE_PARAMETER
  SetSelfTab(Tab);
#define MORVANE_SET(key, fallback) SetSelf##key(key);
  MORVANE_STRING_SETTINGS(MORVANE_SET)
#undef MORVANE_SET
}

// --- TIniter -----------------------------------------------------------------

TIniter::TIniter(const std::string& fileName) {
  InitialSelf();
  InitialSuper();
  // An empty name keeps the default path, so a program at dir/Morvane.exe reads dir/Morvane.ini.
  if (!fileName.empty()) FFileName = fileName;
  iniRead();
}

// By default the settings file lives beside the executable, named after it;
// its section is always named after the executable: Morvane.ini, [Morvane].
void TIniter::InitialSelf() {
  const std::string exe = platform::ExecutablePath();
  FFileName = platform::ExpandFileName(ChangeFileExt(exe, ".ini"));
  // The section is the executable's file name without its extension, so a renamed program reads
  // its own section.
  FSection = ChangeFileExt(ExtractFileName(exe), "");
}

void TIniter::InitialSuper() {}

void TIniter::Initial() {
  TOption::Initial();
  InitialSelf();
  InitialSuper();
}

void TIniter::SetAllSelf(const std::string& FileName, const std::string& Section) {
  SetSelfFileName(FileName);
  SetSelfSection(Section);
}

// The defaults are the fixed ones, not the current values.
void TIniter::iniRead() {
  TIniFileMine IniFile(FFileName);
  const int32_t tab = IniFile.ReadInteger(FSection, "Tab", kDefaultTab);
  // Only values above kMaxTab fall back to the default; a negative value passes through, and
  // ApplySettings turns it into no indentation.
  TOption::SetSelfTab(tab <= kMaxTab ? tab : kDefaultTab);
#define MORVANE_READ(key, fallback) TOption::SetSelf##key(IniFile.ReadString(FSection, #key, fallback));
  MORVANE_STRING_SETTINGS(MORVANE_READ)
#undef MORVANE_READ
}

void TIniter::iniWrite() {
  TIniFileMine IniFile(FFileName);
  IniFile.CheckWriteInteger(FSection, "Tab", GetSelfTab());
#define MORVANE_WRITE(key, fallback) IniFile.CheckWriteString(FSection, #key, GetSelf##key());
  MORVANE_STRING_SETTINGS(MORVANE_WRITE)
#undef MORVANE_WRITE
}

void TIniter::iniRead(const std::string& Section, const std::string& FileName) {
  // The new file and section stay in the object, so later reads and writes without arguments use
  // them too.
  FFileName = FileName;
  FSection = Section;
  iniRead();
}

void TIniter::iniRead(const std::string& Section) {
  FSection = Section;
  iniRead();
}

void TIniter::iniWrite(const std::string& Section, const std::string& FileName) {
  FFileName = FileName;
  FSection = Section;
  iniWrite();
}

void TIniter::iniWrite(const std::string& Section) {
  FSection = Section;
  iniWrite();
}

}  // namespace morvane
