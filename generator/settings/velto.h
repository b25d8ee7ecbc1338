// Small utilities of the command line and the field emission: the help-switch
// scanner and the two boolean conversions.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace morvane {

// Which help text a command line asks for.
enum class THelpLevel {
  None,      // no help switch: the first argument is the input
  Short,     // no argument at all
  Simple,    // "/?", "-?", "+?", "/help", "?", "help"
  Options,   // "--help", "-h": the simple help, then the switches and settings
  Detailed,  // "/??", "-??", "+??" (and anything starting so), "??..."
  Version,   // "--version": the banner alone
};

// The help level of a command line (`args` without the program itself):
// Short with no argument; else the level of the first argument that is a
// help switch; None when there is none.
THelpLevel HelpLevel(std::span<const std::string_view> args);

inline bool IntToBool(int32_t value) { return value != 0; }

inline std::string_view BoolToText(bool value) { return value ? "True" : "False"; }

}  // namespace morvane
