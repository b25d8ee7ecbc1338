// The generator's own one-line messages (UTF-8; converted for the console).
#pragma once

#include <string_view>

namespace morvane {

inline constexpr std::string_view kRefusePas = "拡張子\".pas\"のファイルは指定できません";
inline constexpr std::string_view kRefuseMissing = "指定のファイルがありません。";
inline constexpr std::string_view kMalformed = "不思議な対象データがある。";

}  // namespace morvane
