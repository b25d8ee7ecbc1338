// Shared helpers of the tests: temporary folders, whole files, fixtures and
// readable names for the rows of parameterised tests.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace morvane::test {

// A fresh folder, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return FPath; }
  std::string operator/(const std::string& name) const { return (FPath / name).string(); }

 private:
  std::filesystem::path FPath;
};

// The whole file; raises std::runtime_error when it cannot be read.
std::string ReadBytes(const std::string& path);
// The whole file, or nothing when there is no file to read.
std::optional<std::string> ReadBytesIfAny(const std::string& path);
// Creates or replaces the file with exactly `bytes`; raises when it cannot.
void WriteBytes(const std::string& path, const std::string& bytes);
// A file of tests/fixtures, by its path inside that folder.
std::string Fixture(const std::string& relative);

// Names in a folder, sorted, for "nothing else was left there" checks.
std::string ListDir(const std::filesystem::path& dir);

// The file's inode number (0 when there is no file): a file rewritten by
// replacement gets a new one, a file left alone keeps it.
ino_t Inode(const std::string& path);

// A description made into a test name: its letters and digits, each word
// starting with a capital ("one space too few" -> "OneSpaceTooFew").
std::string TestName(std::string_view description);

}  // namespace morvane::test
