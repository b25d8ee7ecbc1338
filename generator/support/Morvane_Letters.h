// Letters of Pascal names in ASCII, whatever the locale: lower case, and
// names compared with letter case ignored.
#pragma once

#include <string_view>

namespace morvane {

// A letter in lower case; any other byte as it is.
constexpr char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Blanks, one meaning per purpose:
// - around the names and values of a definition line (trimmed; a field
//   line's indent is made of them);
constexpr bool IsLineBlank(char c) { return c == ' ' || c == '\t'; }
// - what the compiler skips between the tokens of one line of source (an
//   initial value written into the unit);
constexpr bool IsSourceBlank(char c) { return IsLineBlank(c) || c == '\0' || c == '\f'; }
// - and, in a whole source file (the companion), a CR too (the line feed
//   ends a line and is counted apart).
constexpr bool IsFileSourceBlank(char c) { return IsSourceBlank(c) || c == '\r'; }

// Case-insensitive comparison of ASCII names.  The lengths and the first
// letters are compared here, so that most comparisons end without a call
// (bit 5 is the letter case).
bool SameNameOfSameSize(std::string_view a, std::string_view b);
inline bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a.empty() || ((a[0] ^ b[0]) & ~0x20) == 0) &&
         SameNameOfSameSize(a, b);
}

}  // namespace morvane
