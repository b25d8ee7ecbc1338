// TIniFileMine: an INI file that writes a value only when it changes, so that
// saving unchanged settings leaves the file untouched.  Shared by the
// generator's settings and the demo (which knows this module as myobj).
#pragma once

#include <optional>
#include <string>

#include "Morvane_IniFile.h"

namespace morvane {

class TIniFileMine : public TIniFile {
 public:
  using TIniFile::TIniFile;

  // Writes `value` unless the file already holds exactly that integer.
  void CheckWriteInteger(std::string_view section, std::string_view key, int32_t value);
  // Writes `value` unless the file already holds exactly that text (letter
  // case counts).  Stored between double quotes when it would not read back
  // otherwise (StoredText); a value with a line break (CR or LF) raises
  // Error naming the key (LineBreakMessage) and writes nothing.
  void CheckWriteString(std::string_view section, std::string_view key, std::string_view value);

  // The text that reads back as `value`: `value` itself, or `value` between
  // double quotes when it starts or ends with a blank or a control
  // character or is enclosed in a pair of quotes (" or '), which the reader
  // takes off.  nullopt for a line break (CR or LF), which no line holds.
  static std::optional<std::string> StoredText(std::string_view value);
};

}  // namespace morvane
