// Shared helpers of the unit tests: temporary folders, whole files.
#pragma once

#include <filesystem>
#include <string>

namespace morvane::test {

// A fresh folder, removed with everything in it when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
std::string Fixture(const std::string& relative);

// Names in a folder, sorted, for "nothing else was left there" checks.
std::string ListDir(const std::filesystem::path& dir);

}  // namespace morvane::test
