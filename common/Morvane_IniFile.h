// INI profile files: "[section]" lines and "key=value" lines.
//
// Behaves like the classic profile functions that the format comes from:
// section and key names match without regard to (ASCII) letter case; blanks
// around keys and values are ignored when reading; lines starting with ";"
// are comments; the first of duplicate sections or keys wins.  Writing an
// existing key replaces its line in place; a new key goes after the last
// non-blank line of its section; a new section is appended at the end; every
// other line is kept byte for byte, and new lines end with CR LF.  A value
// cannot hold a line feed.  Each write saves the whole file at once (a
// temporary file renamed over it); a failed write raises Error
// "%s に書き込めません" with the file's path.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

class TIniFile {
 public:
  // Reads the file if it exists; a missing or unreadable file reads as empty.
  explicit TIniFile(std::string file_name);
  virtual ~TIniFile() = default;

  const std::string& FileName() const { return file_name_; }

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback) const;
  // A missing key, or one whose value is no number, gives `fallback`.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int32_t value);

 private:
  struct Line {
    std::string text;  // without its line end
    std::string end;   // "\r\n", "\n" or "" (last line without one)
  };

  // Index of the line that holds `key` in `section`, if any.
  std::optional<size_t> FindKey(std::string_view section, std::string_view key) const;
  void Save() const;

  std::string file_name_;
  std::vector<Line> lines_;
};

}  // namespace morvane
