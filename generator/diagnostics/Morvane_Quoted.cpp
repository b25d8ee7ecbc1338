#include "Morvane_Quoted.h"

#include <cstdint>
#include <cstring>

#include "Morvane_ByteScan.h"

namespace morvane {

namespace {

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// Where the first control character at or after `at` is (text.size() when
// there is none): eight bytes at a time, since messages hold few of them.
size_t FindControl(std::string_view text, size_t at) {
  constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
  for (; at + 8 <= text.size(); at += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    // A byte below 0x20, or equal to 0x7F (zero after the xor): its high
    // bit set in `found` (bytes of 0x80 and more never count).
    const uint64_t below = (word - 0x20 * kOnes) & ~word;
    const uint64_t del = word ^ (0x7F * kOnes);
    const uint64_t found = (below | ((del - kOnes) & ~del)) & kHighs;
    if (found) break;
  }
  while (at < text.size() && !IsControl(text[at])) ++at;
  return at;
}

}  // namespace

bool AppendShown(std::string& out, std::string_view text) {
  if (text.size() <= kLongestShown) {
    AppendEscaped(out, text);
    return false;
  }
  size_t cut = kLongestShown;
  // Back to the start of a UTF-8 character cut in two (at most three
  // continuation bytes); text in other character sets is cut where it is.
  while (cut > kLongestShown - 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  if ((static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) cut = kLongestShown;
  AppendEscaped(out, text.substr(0, cut));
  out += "...";
  return true;
}

void AppendEscaped(std::string& out, std::string_view text) {
  // Runs without control characters (nearly always the whole text) in one
  // piece.
  size_t from = 0;
  for (size_t at = FindControl(text, 0); at < text.size(); at = FindControl(text, at + 1)) {
    const char c = text[at];
    out.append(text.substr(from, at - from));
    from = at + 1;
    switch (c) {
      case '\0':
        out += "\\0";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      default: {
        constexpr char kHex[] = "0123456789abcdef";
        const auto byte = static_cast<unsigned char>(c);
        out += "\\x";
        out += kHex[byte >> 4];
        out += kHex[byte & 0xF];
      }
    }
  }
  out.append(text.substr(from));
}

std::string EscapedText(std::string_view text) {
  std::string escaped;
  AppendEscaped(escaped, text);
  return escaped;
}

bool EscapedAsItIs(std::string_view text) {
  // A byte below 0x20 (0x20 less it borrows into its high bit, unless it is
  // 0x80 or more), or 0x7F (zero after the xor).
  return !AnyByte(
      text,
      [](uint64_t word, uint64_t ones) {
        return ((((word - Repeated(ones, 0x20)) & ~word) & (ones << 7)) |
                ZeroBytes(word ^ Repeated(ones, 0x7F), ones)) != 0;
      },
      IsControl);
}

bool ShownAsItIs(std::string_view text) {
  return text.size() <= kLongestShown && EscapedAsItIs(text);
}

void AppendQuoted(std::string& out, std::string_view text) {
  out += '"';
  const bool cut = AppendShown(out, text);
  out += '"';
  if (cut) out.append(" (").append(std::to_string(text.size())).append(" bytes)");
}

std::string QuotedText(std::string_view text) {
  std::string quoted;
  AppendQuoted(quoted, text);
  return quoted;
}

std::string ShownText(std::string_view text) {
  std::string shown;
  if (AppendShown(shown, text)) shown += " (" + std::to_string(text.size()) + " bytes)";
  return shown;
}

}  // namespace morvane
