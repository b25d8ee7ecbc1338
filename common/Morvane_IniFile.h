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
// temporary file, its data on the disk, put in place in one step); a failed
// write raises Error "%s に書き込めません" with the file's path and the
// system's reason.
//
// The file is read and taken apart once; the keys of a section are indexed
// the first time the section is asked about, so reads and writes cost the
// same whatever the size of the file.
#pragma once

#include <cstdint>
#include <deque>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace morvane {

// What a folder in the place of the file means when it is loaded.
enum class TIniLoad {
  FolderReadsAsMissing,  // as with the profile functions; writing then fails
  FolderIsAnError,       // raised like any other file that cannot be read
};

class TIniFile {
 public:
  // Reads the file if it exists; a missing file reads as empty.  A file that
  // exists but cannot be read (no right to, a FIFO, a device, a socket)
  // raises Error naming it and the reason; so does a folder in its place,
  // unless `load` has it read as missing.
  explicit TIniFile(std::string fileName, TIniLoad load = TIniLoad::FolderReadsAsMissing);
  virtual ~TIniFile() = default;

  const std::string& FileName() const { return FFileName; }

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback) const;
  // A missing key, or one whose value is no number, gives `fallback`.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const;

  // The line (1-based) of the file that the value of `key` in `section`
  // is read from; 0 when the file read has none.
  size_t KeyLine(std::string_view section, std::string_view key) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int32_t value);

  // Between BeginUpdate and EndUpdate, writes change the file only in
  // memory; EndUpdate then saves it once, if anything was written.
  void BeginUpdate() { ++FUpdating; }
  void EndUpdate();

 private:
  struct TLine {
    std::string_view FText;  // without its line end
    std::string_view FEnd;   // "\r\n", "\n" or "" (last line without one)
  };

  // ASCII letter case aside, as the names of sections and keys compare.
  struct TNoCaseHash {
    size_t operator()(std::string_view text) const;
  };
  struct TNoCaseEqual {
    bool operator()(std::string_view a, std::string_view b) const;
  };
  template <typename T>
  using TNoCaseMap = std::unordered_map<std::string_view, T, TNoCaseHash, TNoCaseEqual>;

  // All sections of one name.
  struct TSection {
    std::vector<size_t> FHeaders;  // lines of their "[name]" headers, in file order
    bool FIndexed = false;         // FKeys and FLast are set
    TNoCaseMap<size_t> FKeys;      // key: the line of its first "key=value" line
    size_t FLast = 0;              // the line a new key goes after
    bool FAdded = false;           // appended by a write (no header in the file)
  };

  // The sections named `section`, their keys indexed; nullptr when there is
  // none.
  TSection* Find(std::string_view section) const;
  // Index of the line that holds `key` in `section`, if any.
  const TLine* FindKey(std::string_view section, std::string_view key) const;
  // A new line; its text is kept by the object.
  size_t AddLine(std::string text);
  void Save();

  std::string FFileName;
  std::pmr::string FText;            // the file as it was read
  std::deque<std::string> FWritten;  // texts of lines and names since
  std::vector<TLine> FLines;         // the lines read, then the lines added
  std::vector<bool> FIsHeader;       // per line read: a "[name]" line
  size_t FRead = 0;                  // how many lines were read
  // Lines added right after a line, in order; lines added after the last
  // line (new sections).
  std::unordered_map<size_t, std::vector<size_t>> FAfter;
  std::vector<size_t> FTail;
  mutable TNoCaseMap<TSection> FSections;
  int FUpdating = 0;
  bool FChanged = false;
};

}  // namespace morvane
