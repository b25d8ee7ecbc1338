// INI profile files: "[section]" lines and "key=value" lines.
//
// Behaves like the classic profile functions that the format comes from:
// section and key names match without regard to (ASCII) letter case; blanks
// around keys and values are ignored when reading; lines starting with ";"
// are comments; the first of duplicate sections or keys wins.  Writing an
// existing key replaces its line in place; a new key goes after the last
// non-blank line of its section; a new section is appended at the end; every
// other line is kept byte for byte, and new lines end with CR LF.  A value
// is read without one pair of enclosing quotes (" or '), as the profile
// functions read it.  A value cannot hold a line feed: WriteString raises
// Error (LineBreakMessage) for one and writes nothing.  Each write saves the whole file at once (a
// temporary file, its data on the disk, put in place in one step); a failed
// write raises Error "%s に書き込めません" with the file's path and the
// system's reason.
//
// The file is kept as it was read, in one buffer, and nothing else is kept
// per line: a section is looked for the first time it is asked about (one
// pass over the file), its keys are then indexed in a table of their lines'
// places in the buffer, and a write is kept as an edit at its place until
// the file is saved.  Reads and writes then cost the same whatever the size
// of the file, and the memory is the file's size plus a few bytes per key
// of the sections asked about, whatever the file holds.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <map>
#include <memory>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

// The message of a failed write, the file's path in place of "%s" (the
// generator says it in the user's language).
inline constexpr std::string_view kCannotWriteIni = "%s に書き込めません";

// What a folder in the place of the file means when it is loaded.
enum class TIniLoad {
  FolderReadsAsMissing,  // as with the profile functions; writing then fails
  FolderIsAnError,       // raised like any other file that cannot be read
};

// "The value of key "<key>" in section "<section>" holds a line break, which
// an INI file cannot keep": the message of a refused value, the same words
// as the Pascal unit's EIniLineBreak.
std::string LineBreakMessage(std::string_view section, std::string_view key);

class TIniFile {
 public:
  // Reads the file if it exists; a missing file reads as empty.  A file that
  // exists but cannot be read (no right to, a FIFO, a device, a socket)
  // raises Error naming it and the reason; so does a folder in its place,
  // unless `load` has it read as missing.
  explicit TIniFile(std::string fileName, TIniLoad load = TIniLoad::FolderReadsAsMissing);
  virtual ~TIniFile();

  TIniFile(const TIniFile&) = delete;
  TIniFile& operator=(const TIniFile&) = delete;

  const std::string& FileName() const { return FFileName; }

  // The keys that will be asked about, before the first read or write:
  // they are found in the same pass that finds their section, and no index
  // of every key of the section is made unless another key is asked about
  // (a section of millions of keys then costs one pass over it, not a
  // table of them all).  Optional: any key may be asked about anyway.
  void ExpectKeys(std::initializer_list<std::string_view> keys);

  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view fallback) const;
  // A missing key, or one whose value is no number, gives `fallback`.
  int32_t ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const;

  // The line (1-based) of the file that the value of `key` in `section`
  // is read from; 0 when the file read has none (a missing key, or one
  // that a write added).
  size_t KeyLine(std::string_view section, std::string_view key) const;

  void WriteString(std::string_view section, std::string_view key, std::string_view value);
  void WriteInteger(std::string_view section, std::string_view key, int32_t value);

  // Between BeginUpdate and EndUpdate, writes change the file only in
  // memory; EndUpdate then saves it once, if anything was written.
  void BeginUpdate() { ++FUpdating; }
  void EndUpdate();

 private:
  class TKeyIndex;
  struct TSection;

  // Where the line of a key is: in the file read (the offset of the line's
  // start in FText) or added by a write (its text in FAdded).
  struct TKeyPlace {
    size_t FOffset = SIZE_MAX;
    size_t FAdded = SIZE_MAX;
  };

  // The sections named `section` (all of that name, in file order), their
  // keys indexed; nullptr when neither the file nor a write has one.
  TSection* Find(std::string_view section) const;
  TKeyPlace FindKey(TSection& s, std::string_view key) const;
  void IndexKeys(TSection& s) const;
  // The text of the line at `place`, without its line end.
  std::string_view LineText(const TKeyPlace& place) const;
  // A new line's text, kept by the object; its index in FAdded.
  size_t AddText(std::string text);
  void Save();

  std::string FFileName;
  std::pmr::string FText;  // the file as it was read
  // Texts of the lines written since (never moved: views into them stay).
  std::deque<std::string> FAdded;
  // Lines of FText whose text a write replaced: line start -> FAdded.
  std::map<size_t, size_t> FReplaced;
  // New lines that go at a place of FText (after the line that ends
  // there), in order: place -> FAdded.
  std::map<size_t, std::vector<size_t>> FInserted;
  // New sections at the end: their header, then their lines (FAdded).
  std::vector<std::vector<size_t>> FTail;
  // Every section asked about, found or not.
  mutable std::vector<std::unique_ptr<TSection>> FSections;
  std::vector<std::string> FExpected;  // see ExpectKeys
  // A line was added: a last line without a line end gets CR LF.
  bool FEndLastLine = false;
  int FUpdating = 0;
  bool FChanged = false;
};

}  // namespace morvane
