// Letters of Pascal names in ASCII, whatever the locale: lower case, and
// names compared with letter case ignored.
#pragma once

#include <string_view>

namespace morvane {

// A letter in lower case; any other byte as it is.
constexpr char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case-insensitive comparison of ASCII names.  The lengths and the first
// letters are compared here, so that most comparisons end without a call
// (bit 5 is the letter case).
bool SameNameOfSameSize(std::string_view a, std::string_view b);
inline bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a.empty() || ((a[0] ^ b[0]) & ~0x20) == 0) &&
         SameNameOfSameSize(a, b);
}

}  // namespace morvane
