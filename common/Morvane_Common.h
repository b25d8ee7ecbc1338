// TIniFileMine: an INI file that writes a value only when it changes, so that
// saving unchanged settings leaves the file untouched.  Shared by the
// generator's settings and the demo (which knows this module as myobj).
#pragma once

#include "Morvane_IniFile.h"

namespace morvane {

class TIniFileMine : public TIniFile {
 public:
  using TIniFile::TIniFile;

  // Writes `value` unless the file already holds exactly that integer.
  void CheckWriteInteger(std::string_view section, std::string_view key, int32_t value);
  // Writes `value` unless the file already holds exactly that text (letter
  // case counts).
  void CheckWriteString(std::string_view section, std::string_view key, std::string_view value);
};

}  // namespace morvane
