#include "Morvane_Quoted.h"

namespace morvane {

namespace {

bool IsControl(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F;
}

// `text` escaped, cut to kLongestShown bytes; whether it was cut.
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

}  // namespace

void AppendEscaped(std::string& out, std::string_view text) {
  for (const char c : text) {
    if (!IsControl(c)) {
      out += c;
      continue;
    }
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
}

std::string QuotedText(std::string_view text) {
  std::string quoted = "\"";
  const bool cut = AppendShown(quoted, text);
  quoted += '"';
  if (cut) quoted += " (" + std::to_string(text.size()) + " bytes)";
  return quoted;
}

std::string ShownText(std::string_view text) {
  std::string shown;
  if (AppendShown(shown, text)) shown += " (" + std::to_string(text.size()) + " bytes)";
  return shown;
}

}  // namespace morvane
