#include "Morvane_CommandLine.h"

#include <span>

#include "Morvane_FileName.h"
#include "Morvane_Platform.h"
#include "Morvane_Quoted.h"
#include "Morvane_Texts.h"
#include "velto.h"

#ifndef MORVANE_RIGHTS
#define MORVANE_RIGHTS "Copyright (C) 2026 The Morvane developers"
#endif

// The "--help" line that says where the settings are when neither
// --settings nor MORVANE_SETTINGS names a file: the file the build names
// (the package's /etc/morvane/Morvane.ini), else beside the executable.
// One per language.
#ifdef MORVANE_SETTINGS_FILE
#define MORVANE_SETTINGS_HELP_ENGLISH \
  "                      MORVANE_SETTINGS, else " MORVANE_SETTINGS_FILE "."
#define MORVANE_SETTINGS_HELP_JAPANESE "                      それもなければ" MORVANE_SETTINGS_FILE "を使う。"
#else
#define MORVANE_SETTINGS_HELP_ENGLISH \
  "                      MORVANE_SETTINGS, else the .ini of the same name beside the program."
#define MORVANE_SETTINGS_HELP_JAPANESE \
  "                      それもなければ実行ファイルと同じ場所の同名の.iniを使う。"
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
  // Our own UTF-8 words (not from the catalog: a switch's help).
  TConsoleLines& Words(std::string_view utf8) {
    FText += platform::ToConsoleCharset(utf8);
    return *this;
  }
  void Line(TText id) { Say(id).End(); }
  void Line() { End(); }
  std::string& str() { return FText; }

 private:
  platform::TLanguage FLanguage;
  std::string FText;
};

// Our switches, one row each: the long name, whether it takes a value (the
// next argument, or after "=" in the same one), a short alias (which takes
// its value as the next argument), where the value or flag goes, and its
// lines of the "--help" text in each language the user may read, in the
// order of platform::TLanguage (columns as in the detailed text: a Japanese
// character is two columns wide).  The last two rows are taken apart from
// the others ("--" ends the switches, the help words are velto's): they
// have no FApply and are here for their help lines.
struct TSwitch {
  std::string_view FName;
  bool FTakesValue;
  std::string_view FShort;
  void (*FApply)(TRunOptions& options, std::string_view value);
  std::string_view FHelp[platform::kLanguageCount];  // lines, each ended by "\n"
};

// A time limit in whole seconds (0: none), at most a day; kBadTimeLimit
// for anything else.
unsigned TimeLimitOf(std::string_view text) {
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != text.npos)
    return kBadTimeLimit;
  const unsigned seconds = static_cast<unsigned>(std::stoul(std::string(text)));
  return seconds <= 86400 ? seconds : kBadTimeLimit;
}

constexpr TSwitch kSwitches[] = {
    {"--settings", true, "", [](TRunOptions& o, std::string_view v) { o.settingsFile = v; },
     {" --settings FILE      The settings file. Without it, the environment variable\n"
      MORVANE_SETTINGS_HELP_ENGLISH "\n",
      " --settings ファイル  設定ファイルを指定する。省略時は環境変数MORVANE_SETTINGS、\n"
      MORVANE_SETTINGS_HELP_JAPANESE "\n"}},
    {"--out-dir", true, "-o", [](TRunOptions& o, std::string_view v) { o.outDir = v; },
     {" -o, --out-dir FOLDER\n"
      "                      Writes the unit into the given (existing) folder.\n",
      " -o, --out-dir フォルダ\n"
      "                      ユニットを指定のフォルダ(既存のもの)に書く。\n"}},
    {"--depfile", true, "", [](TRunOptions& o, std::string_view v) { o.depFile = v; },
     {" --depfile FILE       Writes the unit's dependencies to the file as a Make rule.\n",
      " --depfile ファイル   ユニットの依存関係をMakeの規則としてファイルに書く。\n"}},
    {"--strict", false, "", [](TRunOptions& o, std::string_view) { o.strict = true; },
     {" --strict             Takes warnings as errors and writes no unit.\n",
      " --strict             警告をエラーとし、ユニットを書かない。\n"}},
    {"--check", false, "", [](TRunOptions& o, std::string_view) { o.check = true; },
     {" --check              Writes nothing; ends with 0 when the unit is up to date, else 1.\n",
      " --check              何も書かず、ユニットが最新なら0、違えば1で終わる。\n"}},
    {"--verify", false, "", [](TRunOptions& o, std::string_view) { o.verify = true; },
     {" --verify             Compiles the written unit with Free Pascal and shows its errors\n"
      "                      on the lines of the source file.\n",
      " --verify             書いたユニットをFree Pascalでコンパイルし、エラーを作成元の行で示す。\n"}},
    {"--fpc", true, "", [](TRunOptions& o, std::string_view v) { o.fpc = v; },
     {" --fpc=PATH           The compiler that --verify runs (fpc on the PATH by default).\n",
      " --fpc=パス           --verifyで使うコンパイラ(省略時はPATHのfpc)。\n"}},
    {"--fpc-option", true, "",
     [](TRunOptions& o, std::string_view v) { o.fpcOptions.emplace_back(v); },
     {" --fpc-option=OPTION  An option for the compiler (such as -Fu). May be repeated.\n",
      " --fpc-option=指定    コンパイラに渡すオプション(-Fuなど)。繰り返し可。\n"}},
    {"--fpc-timeout", true, "",
     [](TRunOptions& o, std::string_view v) { o.fpcTimeout = TimeLimitOf(v); },
     {" --fpc-timeout=SECS   The time limit of --verify's compile (600 seconds by default,\n"
      "                      0 for none); past it the compiler is ended and the run ends with 2.\n",
      " --fpc-timeout=秒     --verifyのコンパイルの制限時間(省略時は600秒、0で無制限)。\n"
      "                      超えるとコンパイラを終了させ、終了コード2で終わる。\n"}},
    {"--", false, "", nullptr,
     {" --                   The arguments after it are no switches (file names starting \"--\").\n",
      " --                   以降の引数はスイッチとみなさない(\"--\"で始まるファイル名)。\n"}},
    {"--help", false, "-h", nullptr,
     {" -h, --help           Shows this description.\n",
      " -h, --help           この説明を表示する。\n"}},
};

// Every switch has its help in every language.
constexpr bool EverySwitchHelped() {
  for (const TSwitch& row : kSwitches)
    for (std::string_view help : row.FHelp)
      if (help.empty() || !help.ends_with('\n')) return false;
  return true;
}
static_assert(EverySwitchHelped(), "a switch without its help in every language");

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
  if (level == THelpLevel::Options) {
    // The switches that are not in the classic texts, where the settings
    // come from, and the exit statuses.
    out.Line();
    for (const TSwitch& row : kSwitches)
      for (std::string_view help = row.FHelp[static_cast<size_t>(language)]; !help.empty();) {
        const size_t end = help.find('\n');
        out.Words(help.substr(0, end)).End();
        help.remove_prefix(end == help.npos ? help.size() : end + 1);
      }
    out.Line(TText::HelpExitStatuses);
  }
  return std::move(out.str());
}

namespace {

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
      if (s.FApply && (name == s.FName || (!s.FShort.empty() && arg == s.FShort))) row = &s;
    if (!row) {
      if (arg.starts_with("--") && HelpLevel(std::span(&arg, 1)) == THelpLevel::None)
        usage(ConsoleText(TText::UsageUnknown, {EscapedText(name)}));
      taken.FRest.push_back(arg);
      taken.FHelpScan.push_back(arg);
      continue;
    }
    const bool joined = name.size() < arg.size();  // "--name=value"
    if (!row->FTakesValue) {
      if (joined) usage(ConsoleText(TText::UsageNoValue, {EscapedText(name)}));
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
      usage(ConsoleText(TText::UsageNeedsValue, {EscapedText(name)}));
      continue;
    }
    row->FApply(options, value);
    if (options.fpcTimeout == kBadTimeLimit)
      usage(ConsoleText(TText::UsageBadTimeLimit));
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
    platform::WriteStderr(EscapedText(input) + ": " + why + "\r\n");
    return refused;
  }
  return {std::move(options), kExitDone};
}

}  // namespace morvane
