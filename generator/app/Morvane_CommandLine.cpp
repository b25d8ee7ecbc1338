#include "Morvane_CommandLine.h"

#include <span>

#include "Morvane_FileName.h"
#include "Morvane_Platform.h"
#include "Morvane_Texts.h"
#include "velto.h"

#ifndef MORVANE_RIGHTS
#define MORVANE_RIGHTS "Copyright (C) 2026 The Morvane developers"
#endif

namespace morvane {

namespace {

constexpr std::string_view kVersion = "1.0";

// Collects console lines: our own words from the catalog in the user's
// language and the console's character set, names that come from the
// system kept as they are.
class TConsoleLines {
 public:
  explicit TConsoleLines(platform::TLanguage language) : FLanguage(language) {}
  TConsoleLines& Text(std::string_view ascii) {
    FText += ascii;
    return *this;
  }
  TConsoleLines& Say(TText id, std::initializer_list<std::string_view> args = {}) {
    FText += ConsoleText(id, args, FLanguage);
    return *this;
  }
  TConsoleLines& Raw(std::string_view bytes) {
    FText += bytes;
    return *this;
  }
  void End() { FText += "\r\n"; }
  void Line(TText id) { Say(id).End(); }
  void Line() { End(); }
  std::string& str() { return FText; }

 private:
  platform::TLanguage FLanguage;
  std::string FText;
};

}  // namespace

std::string HelpText(THelpLevel level, std::string_view exePath, platform::TLanguage language) {
  const bool detailed = level == THelpLevel::Detailed;
  const bool simple = level == THelpLevel::Simple || level == THelpLevel::Options;
  const bool bannerOnly = level == THelpLevel::Version;
  const std::string_view exeName = ExtractFileName(exePath);
  const std::string program = ChangeFileExt(exeName, "");

  TConsoleLines out(language);
  auto usage = [&] { out.Raw(program).Say(TText::HelpUsage).End(); };

  if (!bannerOnly) {
    out.Line();
    out.Line(TText::HelpPurpose);
    out.Line();
    usage();
  }
  if (simple || detailed) {
    out.Line();
    out.Say(TText::HelpInput)
        .Say(detailed ? TText::HelpInputEndDetailed : TText::HelpInputEnd)
        .End();
  }
  if (simple) out.Line(TText::HelpDetailedSwitch);
  if (detailed) {
    const std::string manual =
        std::string("Morvane") + kVersion[0] + kVersion[2] + ".txt";  // "Morvane10.txt"
    out.Say(TText::HelpSimpleSwitch, {manual}).End();
    out.Line(TText::HelpDetails);
    usage();
  }
  if (!bannerOnly) out.Line();
  out.Text("\"Morvane.exe\" for command-prompt of WindowsXP").Text("  version ").Text(kVersion).End();
  if (!SameText(exeName, platform::OriginalExecutableName()))
    out.Text(" ( \"").Raw(exeName).Text("\" is not original name )").End();
  out.Text(" ").Text(MORVANE_RIGHTS).End();
  if (level == THelpLevel::Options) out.Line(TText::HelpOptions);
  return std::move(out.str());
}

namespace {

// Our switches, one row each: the long name, whether it takes a value (the
// next argument, or after "=" in the same one), a short alias (which takes
// its value as the next argument), and where the value or flag goes.  The
// help words are velto's.
struct TSwitch {
  std::string_view FName;
  bool FTakesValue;
  std::string_view FShort;
  void (*FApply)(TRunOptions& options, std::string_view value);
};

constexpr TSwitch kSwitches[] = {
    {"--settings", true, "", [](TRunOptions& o, std::string_view v) { o.settingsFile = v; }},
    {"--out-dir", true, "-o", [](TRunOptions& o, std::string_view v) { o.outDir = v; }},
    {"--depfile", true, "", [](TRunOptions& o, std::string_view v) { o.depFile = v; }},
    {"--strict", false, "", [](TRunOptions& o, std::string_view) { o.strict = true; }},
    {"--check", false, "", [](TRunOptions& o, std::string_view) { o.check = true; }},
    {"--verify", false, "", [](TRunOptions& o, std::string_view) { o.verify = true; }},
    {"--fpc", true, "", [](TRunOptions& o, std::string_view v) { o.fpc = v; }},
    {"--fpc-option", true, "", [](TRunOptions& o, std::string_view v) { o.fpcOptions.emplace_back(v); }},
};

constexpr std::string_view kEndOfSwitches = "--";

// A help word of ours rather than of the classic texts: after "--" it is a
// file name like any other.
bool IsOurHelpWord(std::string_view arg) {
  const THelpLevel level = HelpLevel(std::span(&arg, 1));
  return level == THelpLevel::Options || level == THelpLevel::Version;
}

// What the switches leave: the arguments that are no switch of ours (the
// input, the arguments after it, help words) and those to scan for help,
// in order; and the first usage error, if any.
struct TSwitchesTaken {
  std::vector<std::string_view> FRest;
  std::vector<std::string_view> FHelpScan;
  std::string FUsageError;
};

TSwitchesTaken TakeSwitches(std::span<const std::string_view> args, TRunOptions& options) {
  TSwitchesTaken taken;
  auto usage = [&](std::string text) {
    if (taken.FUsageError.empty()) taken.FUsageError = std::move(text);
  };
  bool ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (ended) {
      taken.FRest.push_back(arg);
      if (!IsOurHelpWord(arg)) taken.FHelpScan.push_back(arg);
      continue;
    }
    if (arg == kEndOfSwitches) {
      ended = true;
      continue;
    }
    const std::string_view name = arg.substr(0, arg.starts_with("--") ? arg.find('=') : arg.npos);
    const TSwitch* row = nullptr;
    for (const TSwitch& s : kSwitches)
      if (name == s.FName || (!s.FShort.empty() && arg == s.FShort)) row = &s;
    if (!row) {
      if (arg.starts_with("--") && HelpLevel(std::span(&arg, 1)) == THelpLevel::None)
        usage(ConsoleText(TText::UsageUnknown, {name}));
      taken.FRest.push_back(arg);
      taken.FHelpScan.push_back(arg);
      continue;
    }
    const bool joined = name.size() < arg.size();  // "--name=value"
    if (!row->FTakesValue) {
      if (joined) usage(ConsoleText(TText::UsageNoValue, {name}));
      row->FApply(options, {});
      continue;
    }
    std::string_view value;
    if (joined) {
      value = arg.substr(name.size() + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    }
    if (value.empty()) {
      usage(ConsoleText(TText::UsageNeedsValue, {name}));
      continue;
    }
    row->FApply(options, value);
  }
  return taken;
}

}  // namespace

TCommandLineResult HandleCommandLine(std::span<const std::string_view> args) {
  TRunOptions options;
  const TSwitchesTaken taken = TakeSwitches(args, options);

  // A help word anywhere makes a help run, whatever else is on the line;
  // the short help is for a line without input (a usage error aside).
  const THelpLevel level = HelpLevel(taken.FHelpScan);
  const bool noInput = taken.FRest.empty() && taken.FUsageError.empty();
  if (level != THelpLevel::None && (level != THelpLevel::Short || noInput)) {
    platform::WriteStdout(HelpText(level, platform::ExecutablePath()));
    return {};
  }
  if (!taken.FUsageError.empty()) {
    platform::WriteStderr(ConsoleLine(TText::UsageError, {taken.FUsageError}));
    return {std::nullopt, kExitUsage};
  }
  options.input = taken.FRest[0];
  options.ignored.assign(taken.FRest.begin() + 1, taken.FRest.end());
  auto refuse = [](TText message) {
    platform::WriteStdout(ConsoleLine(message));
    return TCommandLineResult{std::nullopt, kExitFailed};
  };
  const std::string& input = options.input;
  if (ExtractFileExt(input) == ".pas") return refuse(TText::RefusePas);
  if (!platform::FileExists(input)) {
    const std::string why = platform::WhyNoFile(input);
    TCommandLineResult refused = refuse(TText::RefuseMissing);
    platform::WriteStderr(input + ": " + why + "\r\n");
    return refused;
  }
  return {std::move(options), kExitDone};
}

}  // namespace morvane
