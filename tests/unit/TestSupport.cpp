/*
 * Test helpers live here. A temporary folder is made by mkdtemp and removed with its contents on
 * destruction. Whole files are read and written as raw bytes, and any failure throws. Fixtures are
 * read under the MORVANE_FIXTURES folder. A folder listing gives its names sorted and joined by
 * single spaces.
 */
#include "TestSupport.h"

#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace morvane::test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "morvane-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place inside the string's buffer, so afterwards the pattern
  // holds the created path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps the destructor from throwing; a failed removal is silently left.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  // The stream state is checked after writing, so a failed open and a failed write both throw.
  out << bytes;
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
  // An empty folder gives "", and three entries give "a b c".
  for (const auto& name : names) result += (result.empty() ? "" : " ") + name;
  return result;
}

}  // namespace morvane::test
