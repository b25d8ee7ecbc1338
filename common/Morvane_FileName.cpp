/*
 * Splits paths at the platform's delimiters: the name starts after the last delimiter, and the
 * extension at the last point inside the name. Case folding and case-blind comparison touch ASCII
 * letters only.
 */
#include "Morvane_FileName.h"

namespace morvane {

std::string_view PathDelimiters() {
#ifdef _WIN32
  return "\\/:";
#else
  return "/";
#endif
}

namespace {

// Index just after the last delimiter: where the file-name part starts.
size_t NameStart(std::string_view path) {
  size_t at = path.find_last_of(PathDelimiters());
  return at == std::string_view::npos ? 0 : at + 1;
}

// Index of the extension's point, or npos.
size_t ExtStart(std::string_view path) {
  size_t dot = path.rfind('.');
  // A point before the name belongs to a folder: in "dir.v2/defs" the point at 3 lies before name
  // start 7, so there is no extension.
  if (dot == std::string_view::npos || dot < NameStart(path)) return std::string_view::npos;
  return dot;
}

}  // namespace

std::string_view ExtractFileName(std::string_view path) { return path.substr(NameStart(path)); }

std::string_view ExtractFilePath(std::string_view path) { return path.substr(0, NameStart(path)); }

std::string_view ExtractFileExt(std::string_view path) {
  size_t dot = ExtStart(path);
  return dot == std::string_view::npos ? std::string_view{} : path.substr(dot);
}

std::string ChangeFileExt(std::string_view path, std::string_view ext) {
  // For a name without an extension, substr with npos keeps the whole path, so ext is appended.
  std::string result(path.substr(0, ExtStart(path)));
  result += ext;
  return result;
}

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

std::string AnsiLowerCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = LowerAscii(c);
  return result;
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

}  // namespace morvane
