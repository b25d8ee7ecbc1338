#include "velto.h"

#include "Morvane_FileName.h"

namespace morvane {

namespace {

// The level one argument asks for.  The tests run in this order: the first
// that holds decides.
THelpLevel LevelOf(std::string_view arg) {
  const std::string lower = AnsiLowerCase(arg);

  if (arg.starts_with("/??") || arg.starts_with("-??") || arg.starts_with("+??"))
    return THelpLevel::Detailed;
  if (arg == "/?" || arg == "-?" || arg == "+?") return THelpLevel::Simple;
  if (lower == "/help" || lower == "-help" || lower == "+help") return THelpLevel::Simple;
  if (arg.starts_with("??")) return THelpLevel::Detailed;
  if (arg == "?") return THelpLevel::Simple;
  if (lower == "help") return THelpLevel::Simple;
  // What users of other command-line tools expect.
  if (lower == "--help" || arg == "-h") return THelpLevel::Options;
  if (lower == "--version") return THelpLevel::Version;
  return THelpLevel::None;
}

}  // namespace

THelpLevel HelpLevel(std::span<const std::string_view> args) {
  if (args.empty()) return THelpLevel::Short;
  for (std::string_view arg : args)
    if (THelpLevel level = LevelOf(arg); level != THelpLevel::None) return level;
  return THelpLevel::None;
}

}  // namespace morvane
