// File-name rules of the Pascal world, not std::filesystem's: the extension
// of a name runs from the last point of its file-name part, so ".hidden" has
// the extension ".hidden" and "dir.v2/defs" has none.  On Windows "\", "/"
// and the drive colon separate; elsewhere only "/".
#pragma once

#include <string>
#include <string_view>

namespace morvane {

// The characters that end a directory part on this platform.
std::string_view PathDelimiters();

// "dir/Sample.txt" -> "Sample.txt".
std::string_view ExtractFileName(std::string_view path);

// "dir/Sample.txt" -> "dir/" (the directory part, delimiter kept; "" for none).
std::string_view ExtractFilePath(std::string_view path);

// "dir/a.b.txt" -> ".txt"; "" when the file-name part has no point.
std::string_view ExtractFileExt(std::string_view path);

// Replaces the extension, or appends `ext` when there is none.
std::string ChangeFileExt(std::string_view path, std::string_view ext);

// ASCII lower case; other bytes unchanged.
std::string AnsiLowerCase(std::string_view text);

// Equal but for ASCII letter case.
bool SameText(std::string_view a, std::string_view b);

}  // namespace morvane
