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
#ifdef MORVANE_SETTINGS_FILE
#define MORVANE_SETTINGS_HELP "                      それもなければ" MORVANE_SETTINGS_FILE "を使う。"
#else
#define MORVANE_SETTINGS_HELP "                      それもなければ実行ファイルと同じ場所の同名の.iniを使う。"
#endif

namespace morvane {

namespace {

constexpr std::string_view kVersion = "1.0";

// Collects console lines: our own UTF-8 words are converted to the console's
// character set, names that come from the system are kept as they are.
class TConsoleLines {
 public:
  TConsoleLines& Text(std::string_view utf8) {
    FText += platform::ToConsoleCharset(utf8);
    return *this;
  }
  TConsoleLines& Raw(std::string_view bytes) {
    FText += bytes;
    return *this;
  }
  void End() { FText += "\r\n"; }
  void Line(std::string_view utf8 = {}) { Text(utf8).End(); }
  void Lines(std::span<const std::string_view> lines) {
    for (std::string_view line : lines) Line(line);
  }
  std::string& str() { return FText; }

 private:
  std::string FText;
};

// The detailed description of the definition file and of what is generated.
// The method names and the blanks after them fill twenty columns (a Japanese
// character is two) before the full-width colon.
constexpr std::string_view kDetails[] = {
    "",
    "※ 作成元ファイルは次のような形式をとる。",
    "",
    "TOption             … \"T\"＋クラス名",
    "  Fxxx:string;123   … 2byteスペースの後に、\"F\"＋フィールド名:型;初期値",
    "  Fyyy:integer;456",
    "  Fzzz:boolean;1    … boolean型の初期値は、0:False、1:Trueで設定",
    "TIniter(TOption)    … 括弧内のクラスから継承するクラス名",
    "TParam(TIniter)",
    "  Fxxx:string;789",
    "",
    "※ クラス名には先頭に\"T\"、フィールド名には先頭に\"F\"を付与します。",
    "   内部処理的に２文字目以降をアイテム名として使用するので留意して下さい。",
    "",
    "※ \"TIniter\"は、iniファイルのread、writeを制御するクラスで、",
    "   iniファイル名を格納する\"FFileName\"フィールド、",
    "   セクションを格納する\"FSection\"フィールドを自動生成します。",
    "",
    "※ プログラムによって作られるメソッドは、下記のようなものです。",
    "InitialSelf         ：指定したクラスのフィールドのみ初期値を設定する。",
    "InitialSuper        ：指定したクラスの上位フィールドと同じ値を設定設定する。",
    "Initial             ：上位クラスの同メソッドを実行する継承メソッドとして",
    "                      初期値を設定する。",
    "SetAllSelf          ：引数により、全項目を設定する。",
    "SetSelfフィールド名 ：指定したクラスのフィールドに値を設定する。",
    "Setフィールド名     ：継承したメソッドとしてフィールドに値を設定する。",
    "GetSelfフィールド名 ：指定したクラスのフィールド値を取得する。",
    "Getフィールド名     ：継承したメソッドとしてフィールドの値を取得する。",
    "Create              ：constructor",
    "                      継承元の\"create\"メソッドを実行、",
    "                      \"Initial\"メソッドを実行、",
    "                      \"TIniter\"クラスは、さらに\"iniRead\"メソッドを実行。",
    "Destroy             ：destructor",
    "                      継承元の\"Destroy\"メソッドを実行。",
    "                      \"TIniter\"クラスは、さらに\"iniWrite\"メソッドを実行。",
    "",
    "※ \"TIniter\"クラスには下記メソッドも生成する。",
    "iniRead             ：iniファイルからアイテムを取得する。",
    "iniWrite            ：iniファイルにアイテムを書き込む。",
    "",
};

// Our switches, one row each: the long name, whether it takes a value (the
// next argument, or after "=" in the same one), a short alias (which takes
// its value as the next argument), where the value or flag goes, and its
// lines of the "--help" text (columns as in the detailed text: a Japanese
// character is two columns wide).  The last two rows are taken apart from
// the others ("--" ends the switches, the help words are velto's): they
// have no FApply and are here for their help lines.
struct TSwitch {
  std::string_view FName;
  bool FTakesValue;
  std::string_view FShort;
  void (*FApply)(TRunOptions& options, std::string_view value);
  std::string_view FHelp;  // lines, each ended by "\n"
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
     " --settings ファイル  設定ファイルを指定する。省略時は環境変数MORVANE_SETTINGS、\n"
     MORVANE_SETTINGS_HELP "\n"},
    {"--out-dir", true, "-o", [](TRunOptions& o, std::string_view v) { o.outDir = v; },
     " -o, --out-dir フォルダ\n"
     "                      ユニットを指定のフォルダ(既存のもの)に書く。\n"},
    {"--depfile", true, "", [](TRunOptions& o, std::string_view v) { o.depFile = v; },
     " --depfile ファイル   ユニットの依存関係をMakeの規則としてファイルに書く。\n"},
    {"--strict", false, "", [](TRunOptions& o, std::string_view) { o.strict = true; },
     " --strict             警告をエラーとし、ユニットを書かない。\n"},
    {"--check", false, "", [](TRunOptions& o, std::string_view) { o.check = true; },
     " --check              何も書かず、ユニットが最新なら0、違えば1で終わる。\n"},
    {"--verify", false, "", [](TRunOptions& o, std::string_view) { o.verify = true; },
     " --verify             書いたユニットをFree Pascalでコンパイルし、エラーを作成元の行で示す。\n"},
    {"--fpc", true, "", [](TRunOptions& o, std::string_view v) { o.fpc = v; },
     " --fpc=パス           --verifyで使うコンパイラ(省略時はPATHのfpc)。\n"},
    {"--fpc-option", true, "",
     [](TRunOptions& o, std::string_view v) { o.fpcOptions.emplace_back(v); },
     " --fpc-option=指定    コンパイラに渡すオプション(-Fuなど)。繰り返し可。\n"},
    {"--fpc-timeout", true, "",
     [](TRunOptions& o, std::string_view v) { o.fpcTimeout = TimeLimitOf(v); },
     " --fpc-timeout=秒     --verifyのコンパイルの制限時間(省略時は600秒、0で無制限)。\n"
     "                      超えるとコンパイラを終了させ、終了コード2で終わる。\n"},
    {"--", false, "", nullptr,
     " --                   以降の引数はスイッチとみなさない(\"--\"で始まるファイル名)。\n"},
    {"--help", false, "-h", nullptr, " -h, --help           この説明を表示する。\n"},
};

// After the switches' lines in the "--help" text: the exit statuses.
constexpr std::string_view kExitStatuses[] = {
    "",
    " 終了コード  0 成功(説明の表示を含む)",
    "             1 失敗(--strictの警告、--checkで最新でない場合を含む)",
    "             2 コマンドラインの誤り(未知のスイッチ、値のないスイッチ)、",
    "               --verifyでコンパイルを確かめられなかった場合",
};

}  // namespace

std::string HelpText(THelpLevel level, std::string_view exePath) {
  const bool detailed = level == THelpLevel::Detailed;
  const bool simple = level == THelpLevel::Simple || level == THelpLevel::Options;
  const bool bannerOnly = level == THelpLevel::Version;
  const std::string_view exeName = ExtractFileName(exePath);
  const std::string program = ChangeFileExt(exeName, "");

  TConsoleLines out;
  auto usage = [&] { out.Raw(program).Text(" 作成元ファイル名|[/?[?]]").End(); };

  if (!bannerOnly) {
    out.Line();
    out.Line("クラス名とフィールド名を指定して、Delphi用プログラムコードを生成する。");
    out.Line();
    usage();
  }
  if (simple || detailed) {
    out.Line();
    out.Text(" 作成元ファイル名 クラス名、フィールド名等を記したファイル")
        .Text(detailed ? "、詳細は後述。" : "。")
        .End();
  }
  if (simple) out.Line(" [/??]            詳細な使い方を表示する。");
  if (detailed) {
    const std::string manual =
        std::string("Morvane") + kVersion[0] + kVersion[2] + ".txt";  // "Morvane10.txt"
    out.Line(" [/?]             簡単な使い方と、バージョン、作者情報を表示する。");
    out.Line("                  [-?] [+?]でも同じ処理を行い、他のパラメータは無視する。");
    out.Text("                  さらに詳しい説明は、\"").Text(manual).Text("\"参照のこと。").End();
    out.Lines(kDetails);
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
      for (std::string_view help = row.FHelp; !help.empty();) {
        const size_t end = help.find('\n');
        out.Line(help.substr(0, end));
        help.remove_prefix(end == help.npos ? help.size() : end + 1);
      }
    out.Lines(kExitStatuses);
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
        usage("unknown option " + EscapedText(name));
      taken.FRest.push_back(arg);
      taken.FHelpScan.push_back(arg);
      continue;
    }
    const bool joined = name.size() < arg.size();  // "--name=value"
    if (!row->FTakesValue) {
      if (joined) usage("option " + EscapedText(name) + " takes no value");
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
      usage("option " + EscapedText(name) + " needs a value");
      continue;
    }
    row->FApply(options, value);
    if (options.fpcTimeout == kBadTimeLimit)
      usage("option --fpc-timeout takes a whole number of seconds, 0 to 86400");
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
    platform::WriteStderr("Morvane: " + taken.FUsageError + ": see Morvane --help\r\n");
    return {std::nullopt, kExitUsage};
  }
  options.input = taken.FRest[0];
  options.ignored.assign(taken.FRest.begin() + 1, taken.FRest.end());
  auto refuse = [](std::string_view message) {
    platform::WriteStdout(platform::ToConsoleCharset(message) + "\r\n");
    return TCommandLineResult{std::nullopt, kExitFailed};
  };
  const std::string& input = options.input;
  if (ExtractFileExt(input) == ".pas") return refuse(kRefusePas);
  if (!platform::FileExists(input)) {
    const std::string why = platform::WhyNoFile(input);
    TCommandLineResult refused = refuse(kRefuseMissing);
    platform::WriteStderr(EscapedText(input) + ": " + why + "\r\n");
    return refused;
  }
  return {std::move(options), kExitDone};
}

}  // namespace morvane
