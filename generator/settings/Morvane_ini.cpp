#include "Morvane_ini.h"

#include <algorithm>
#include <optional>

#include "Morvane_Common.h"
#include "Morvane_Error.h"
#include "Morvane_FileName.h"
#include "Morvane_Platform.h"
#include "Morvane_Texts.h"

namespace morvane {

#define MORVANE_NAME_VALUE(key, fallback) std::string key;
MORVANE_NAME_SETTINGS(MORVANE_NAME_VALUE)
#undef MORVANE_NAME_VALUE
std::string IndentUnit;

void ApplySettings(const TOption& settings) {
  const int32_t tab = settings.GetTab();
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

std::string DefaultSettingsFile() {
#ifdef MORVANE_SETTINGS_FILE
  return MORVANE_SETTINGS_FILE;  // the packaged build's conffile in /etc
#else
  return platform::ExpandFileName(ChangeFileExt(platform::ExecutablePath(), ".ini"));
#endif
}

TIniter::TIniter(const std::string& fileName, bool makeFolders) : FMakeFolders(makeFolders) {
  InitialSelf();
  InitialSuper();
  if (!fileName.empty()) FFileName = fileName;
  iniRead();
}

// By default the settings file lives beside the executable, named after it;
// its section is always named after the executable: Morvane.ini, [Morvane].
void TIniter::InitialSelf() {
  FFileName = DefaultSettingsFile();
  FSection = ChangeFileExt(ExtractFileName(platform::ExecutablePath()), "");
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

namespace {

// What no settings file can hold for a key (a value cannot hold a line
// feed): the key is missing.
constexpr std::string_view kMissing = "\n";

// The keys of the settings, for TIniFile::ExpectKeys: a settings file of
// any size is then read in one pass.
void ExpectSettings(TIniFile& ini) {
#define MORVANE_KEY(key, fallback) #key,
  ini.ExpectKeys({"Tab", MORVANE_STRING_SETTINGS(MORVANE_KEY)});
#undef MORVANE_KEY
}

// The stored Tab when it is usable.
std::optional<int32_t> UsableTab(const TIniFile& ini, const std::string& section) {
  // A missing key or one that is no number gives the fallback, whichever.
  const int32_t tab = ini.ReadInteger(section, "Tab", 0);
  if (tab != ini.ReadInteger(section, "Tab", 1) || tab > kMaxTab) return std::nullopt;
  return tab;
}

// The stored value of a string setting when it is usable.
std::optional<std::string> UsableString(const TIniFile& ini, const std::string& section,
                                        std::string_view key) {
  std::string value = ini.ReadString(section, key, kMissing);
  if (value == kMissing || (key != "UseUnit" && value.size() > kMaxName)) return std::nullopt;
  return value;
}

}  // namespace

// The defaults are the fixed ones, not the current values.
void TIniter::iniRead() {
  TWorkingOn working(FFileName, TIoWhat::Read);
  TIniFileMine IniFile(FFileName, TIniLoad::FolderIsAnError);
  ExpectSettings(IniFile);
  FRepair.clear();
  FKeyLines.clear();
  auto keyLine = [&](std::string_view key) {
    if (const size_t line = IniFile.KeyLine(FSection, key)) FKeyLines.emplace_back(key, line);
  };
#define MORVANE_KEY_LINE(key, fallback) keyLine(#key);
  MORVANE_STRING_SETTINGS(MORVANE_KEY_LINE)
#undef MORVANE_KEY_LINE
  const std::optional<int32_t> tab = UsableTab(IniFile, FSection);
  if (!tab) FRepair.push_back("Tab");
  TOption::SetSelfTab(tab.value_or(kDefaultTab));
  auto read = [&](std::string_view key, std::string_view fallback) {
    std::optional<std::string> value = UsableString(IniFile, FSection, key);
    if (!value) FRepair.push_back(key);
    return value ? std::move(*value) : std::string(fallback);
  };
#define MORVANE_READ(key, fallback) TOption::SetSelf##key(read(#key, fallback));
  MORVANE_STRING_SETTINGS(MORVANE_READ)
#undef MORVANE_READ
  FLoaded = static_cast<const TOption&>(*this);
  FLoadedFile = FFileName;
  FLoadedSection = FSection;
}

void TIniter::iniWrite() {
  const bool loadedHere = FFileName == FLoadedFile && FSection == FLoadedSection;
  auto marked = [&](std::string_view key) {
    return std::find(FRepair.begin(), FRepair.end(), key) != FRepair.end();
  };
  bool anything = !loadedHere || !FRepair.empty() || GetSelfTab() != FLoaded.GetSelfTab();
#define MORVANE_CHANGED(key, fallback) \
  anything = anything || GetSelf##key() != FLoaded.GetSelf##key();
  MORVANE_STRING_SETTINGS(MORVANE_CHANGED)
#undef MORVANE_CHANGED
  if (!anything) return;

  if (FMakeFolders) platform::CreateFolders(std::string(ExtractFilePath(FFileName)));
  platform::TLockWait wait;
  wait.FWaiting = [this] {
    platform::WriteStderr(ConsoleLine(TText::SettingsLocked, {FFileName}));
  };
  platform::TFolderLock lock(FFileName, wait);
  TWorkingOn working(FFileName, TIoWhat::Write);
  TIniFileMine IniFile(FFileName);
  ExpectSettings(IniFile);
  IniFile.BeginUpdate();
  // A key is written when its value was set since loading (or belongs in
  // another file), or when it was marked and the file still holds nothing
  // usable for it; CheckWrite then leaves an equal value alone.
  if (!loadedHere || GetSelfTab() != FLoaded.GetSelfTab() ||
      (marked("Tab") && !UsableTab(IniFile, FSection)))
    IniFile.CheckWriteInteger(FSection, "Tab", GetSelfTab());
#define MORVANE_WRITE(key, fallback)                             \
  if (!loadedHere || GetSelf##key() != FLoaded.GetSelf##key() || \
      (marked(#key) && !UsableString(IniFile, FSection, #key)))  \
    IniFile.CheckWriteString(FSection, #key, GetSelf##key());
  MORVANE_STRING_SETTINGS(MORVANE_WRITE)
#undef MORVANE_WRITE
  IniFile.EndUpdate();

  // Saved: the file now holds what this object has.
  FRepair.clear();
  FLoaded = static_cast<const TOption&>(*this);
  FLoadedFile = FFileName;
  FLoadedSection = FSection;
}

size_t TIniter::KeyLine(std::string_view key) const {
  for (const auto& [known, line] : FKeyLines)
    if (known == key) return line;
  return 1;
}

void TIniter::iniRead(const std::string& Section, const std::string& FileName) {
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
