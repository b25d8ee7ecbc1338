/*
 * Implements the test helpers: a temporary folder from mkdtemp that removes itself, whole-file
 * reads and writes in binary mode, fixtures read from under MORVANE_FIXTURES, a sorted
 * space-separated folder listing, inode lookup and test names made from descriptions. ReadBytes
 * and Fixture both read through ReadBytesIfAny, and raise std::runtime_error when it finds
 * nothing.
 */
#include "TestSupport.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace morvane::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "morvane-XXXXXX").string();
  // mkdtemp fills in the X's in place, so afterwards the pattern holds the new folder's path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  FPath = pattern;
}

TempDir::~TempDir() {
  // The error_code form keeps remove_all from throwing out of a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(FPath, ignored);
}

std::optional<std::string> ReadBytesIfAny(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string ReadBytes(const std::string& path) {
  std::optional<std::string> bytes = ReadBytesIfAny(path);
  if (!bytes) throw std::runtime_error("cannot read " + path);
  return std::move(*bytes);
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  // Checked after writing, so a file that could not be opened and a write that failed both raise.
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string Fixture(const std::string& relative) {
  return ReadBytes(std::string(MORVANE_FIXTURES) + "/" + relative);
}

std::string ListDir(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  std::string result;
  for (const auto& name : names) result += (result.empty() ? "" : " ") + name;
  return result;
}

ino_t Inode(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

std::string TestName(std::string_view description) {
  std::string name;
  bool wordStart = true;
  for (char ch : description) {
    const auto byte = static_cast<unsigned char>(ch);
    if (std::isalnum(byte)) {
      name += wordStart ? static_cast<char>(std::toupper(byte)) : ch;
      wordStart = false;
    } else {
      wordStart = true;
    }
  }
  return name;
}

}  // namespace morvane::test
