// Small utilities of the command line and the field emission: the help-switch
// scanner and the two boolean conversions.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace morvane {

// Help levels (what HelpLevel answers).
inline constexpr int kNoHelp = 0;
inline constexpr int kNoArguments = 9;
inline constexpr int kVersionOnly = 10;  // --version: the banner alone

// The help level of a command line (`args` without the program itself): 9
// with no argument; else the level of the first argument that is a help
// switch (3 "/??"..., 2 "/?", 1 "/help", 8 "??"..., 7 "?", 6 "help", and the
// "--help" (1) and "--version" (kVersionOnly) switches); 0 when there is none.
int HelpLevel(std::span<const std::string_view> args);

inline bool IntToBool(int32_t value) { return value != 0; }

inline std::string_view BoolToText(bool value) { return value ? "True" : "False"; }

}  // namespace morvane
