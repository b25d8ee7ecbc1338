// The generator's settings: TOption holds the values, TIniter loads
// them from and saves them to the settings file (by default beside the
// executable).  Both
// follow the shape of the classes the generator itself writes (per-class
// and virtual accessors, InitialSelf / InitialSuper / Initial, SetAllSelf).
//
// Also here: the process-wide name values that the emission spells generated
// identifiers with, put in force once per run by ApplySettings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvane {

// The settings that name generated identifiers: key, default.
#define MORVANE_NAME_SETTINGS(X)     \
  X(cTIniter, "TIniter")             \
  X(cCheck, "Check")                 \
  X(cAll, "All")                     \
  X(cSelf, "Self")                   \
  X(cFileName, "FFileName")          \
  X(cSection, "FSection")            \
  X(cIniRead, "iniRead")             \
  X(cIniWrite, "iniWrite")           \
  X(cInitial, "Initial")             \
  X(cTIniFileMine, "TIniFileMine")   \
  X(cSuper, "Super")

// All string settings, in file order.  Tab, the one integer, comes first.
#define MORVANE_STRING_SETTINGS(X) X(UseUnit, "Morvane_common") MORVANE_NAME_SETTINGS(X)

// The default of each string setting, by its key (defaults::cCheck, ...):
// what the checks compare with, so that no check spells a default again.
namespace defaults {
#define MORVANE_DEFAULT(key, fallback) inline constexpr std::string_view key = fallback;
MORVANE_STRING_SETTINGS(MORVANE_DEFAULT)
#undef MORVANE_DEFAULT
}  // namespace defaults

inline constexpr int32_t kDefaultTab = 2;
// A wider Tab is unusable (a damaged file: each indent would be megabytes
// to gigabytes of blanks) and reads as the default, like one that is no
// number.
inline constexpr int32_t kMaxTab = 255;
// A longer name setting is unusable in the same way (a damaged file would
// make every identifier built from it that long) and reads as its default.
inline constexpr size_t kMaxName = 255;

class TOption {
 public:
  TOption();
  virtual ~TOption() = default;

  void InitialSelf();
  void InitialSuper();
  virtual void Initial();

#define MORVANE_PARAMETER(key, fallback) , const std::string& key
  void SetAllSelf(int32_t Tab MORVANE_STRING_SETTINGS(MORVANE_PARAMETER));
#undef MORVANE_PARAMETER

  void SetSelfTab(int32_t Tab) { FTab = Tab; }
  virtual void SetTab(int32_t Tab) { SetSelfTab(Tab); }
  int32_t GetSelfTab() const { return FTab; }
  virtual int32_t GetTab() const { return GetSelfTab(); }

#define MORVANE_ACCESSORS(key, fallback)                                 \
  void SetSelf##key(const std::string& key) { F##key = key; }            \
  virtual void Set##key(const std::string& key) { SetSelf##key(key); }   \
  const std::string& GetSelf##key() const { return F##key; }             \
  virtual const std::string& Get##key() const { return GetSelf##key(); }
  MORVANE_STRING_SETTINGS(MORVANE_ACCESSORS)
#undef MORVANE_ACCESSORS

 private:
  int32_t FTab;
#define MORVANE_FIELD(key, fallback) std::string F##key;
  MORVANE_STRING_SETTINGS(MORVANE_FIELD)
#undef MORVANE_FIELD
};

// The settings file when none is named: beside the executable, named after
// it (Morvane.ini); in the packaged build, the file in /etc that the build
// names (MORVANE_SETTINGS_FILE).
std::string DefaultSettingsFile();

class TIniter : public TOption {
 public:
  // Takes the defaults, then loads the settings file over them: `fileName`,
  // or when empty the file beside the executable (named after it, ".ini").
  // With `makeFolders`, a save creates the file's missing folders.
  explicit TIniter(const std::string& fileName = {}, bool makeFolders = false);

  // Saves the settings (only what changed) before the object goes.  Apart
  // from the C++ destructor so that a failed save is an error the caller
  // sees, and an object abandoned by an error saves nothing.
  void Destroy() { iniWrite(); }

  void InitialSelf();
  void InitialSuper();
  void Initial() override;
  void SetAllSelf(const std::string& FileName, const std::string& Section);

  void SetSelfFileName(const std::string& FileName) { FFileName = FileName; }
  virtual void SetFileName(const std::string& FileName) { SetSelfFileName(FileName); }
  const std::string& GetSelfFileName() const { return FFileName; }
  virtual const std::string& GetFileName() const { return GetSelfFileName(); }
  void SetSelfSection(const std::string& Section) { FSection = Section; }
  virtual void SetSection(const std::string& Section) { SetSelfSection(Section); }
  const std::string& GetSelfSection() const { return FSection; }
  virtual const std::string& GetSection() const { return GetSelfSection(); }

  // Loads the settings.  A key that is missing or unusable (a Tab that is
  // no number or wider than kMaxTab, a name longer than kMaxName) takes its
  // default and is marked for the next save.  A settings file that exists
  // but cannot be read, or a folder in its place, raises Error naming it.
  void iniRead(const std::string& Section, const std::string& FileName);
  void iniRead(const std::string& Section);
  void iniRead();
  // Saves what this object has to: the keys marked at loading, and values
  // set since.  The file is read again at this moment, under a lock that
  // other runs take too, and only those keys are written into it where it
  // does not already hold a usable value (someone else's value, written
  // meanwhile, stays); every other line is kept as it is now.  The file is
  // then replaced once, its data on the disk first; with nothing to write,
  // it is neither read nor touched.  To another file or section than the
  // one loaded, every key whose value differs is written.  Waiting for the
  // lock is told on standard error after a second; after ten seconds, or
  // when the lock cannot be taken at all, Error names the file and nothing
  // is saved.
  void iniWrite(const std::string& Section, const std::string& FileName);
  void iniWrite(const std::string& Section);
  void iniWrite();

  // The line of `key` in the settings file as last loaded; 1 when it has
  // none.
  size_t KeyLine(std::string_view key) const;

 private:
  // The lines of the keys found at the last load.
  std::vector<std::pair<std::string_view, size_t>> FKeyLines;
  std::string FFileName;
  std::string FSection;
  // What the last load found: the values then, the keys to repair, and
  // where they came from.
  TOption FLoaded;
  std::vector<std::string_view> FRepair;
  std::string FLoadedFile;
  std::string FLoadedSection;
  bool FMakeFolders = false;
};

// The name values, one per name setting (cTIniter to cSuper), read by the
// reader and the emission.
#define MORVANE_NAME_VALUE(key, fallback) extern std::string key;
MORVANE_NAME_SETTINGS(MORVANE_NAME_VALUE)
#undef MORVANE_NAME_VALUE

// The indent unit: Tab spaces (none for a Tab of 0 or less), the indent of
// a field line and the indentation step of the unit.
extern std::string IndentUnit;

// Puts `settings` in force for reading and emission: the indent unit (Tab
// spaces; none for a Tab of 0 or less) and the name values.
void ApplySettings(const TOption& settings);

}  // namespace morvane
