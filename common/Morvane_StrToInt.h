// Text to 32-bit integer, accepting what Pascal's StrToInt accepts: optional
// leading blanks or tabs, an optional sign, then decimal digits, or "$" /
// "0x" / "0X" and hexadecimal digits, and nothing after.  Empty text and
// values outside the 32-bit signed range are refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace morvane {

std::optional<int32_t> TryStrToInt(std::string_view text);

inline int32_t StrToIntDef(std::string_view text, int32_t fallback) {
  return TryStrToInt(text).value_or(fallback);
}

}  // namespace morvane
