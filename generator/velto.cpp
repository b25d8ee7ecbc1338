#include "velto.h"

#include "Morvane_FileName.h"

namespace morvane {

namespace {

// The level one argument asks for, or 0.  The tests run in this order.
int LevelOf(std::string_view arg) {
  const std::string lower = AnsiLowerCase(arg);

  if (arg.starts_with("/??") || arg.starts_with("-??") || arg.starts_with("+??")) return 3;
  if (arg == "/?" || arg == "-?" || arg == "+?") return 2;
  if (lower == "/help" || lower == "-help" || lower == "+help") return 1;
  if (arg.starts_with("??")) return 8;
  if (arg == "?") return 7;
  if (lower == "help") return 6;
  // What users of other command-line tools expect.
  if (lower == "--help") return 1;
  if (lower == "--version") return kVersionOnly;
  return kNoHelp;
}

}  // namespace

int HelpLevel(std::span<const std::string_view> args) {
  if (args.empty()) return kNoArguments;
  for (std::string_view arg : args)
    if (int level = LevelOf(arg); level != kNoHelp) return level;
  return kNoHelp;
}

}  // namespace morvane
