#include "Morvane_CommandLine.h"

#include <span>

#include "Morvane_FileName.h"
#include "Morvane_Platform.h"
#include "Morvane_Texts.h"
#include "Morvane_WritePas.h"
#include "velto.h"

#ifndef MORVANE_RIGHTS
#define MORVANE_RIGHTS "Copyright (C) 2026 The Morvane developers"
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

// After the simple help, for "--help" and "-h": the switches that are not in
// the classic texts, and where the settings come from.  Columns as in the
// detailed text (a Japanese character is two columns wide).
constexpr std::string_view kOptions[] = {
    "",
    " --settings ファイル  設定ファイルを指定する。省略時は環境変数MORVANE_SETTINGS、",
    "                      それもなければ実行ファイルと同じ場所の同名の.iniを使う。",
    " --strict             警告をエラーとし、ユニットを書かない。",
    " --check              何も書かず、ユニットが最新なら0、違えば1で終わる。",
    " --verify             書いたユニットをFree Pascalでコンパイルし、エラーを作成元の行で示す。",
    " --fpc=パス           --verifyで使うコンパイラ（省略時はPATHのfpc）。",
    " --fpc-option=指定    コンパイラに渡すオプション（-Fuなど）。繰り返し可。",
    " -h, --help           この説明を表示する。",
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
  if (level == THelpLevel::Options) out.Lines(kOptions);
  return std::move(out.str());
}

namespace {

// Takes our own switches out of `args`; what is left are the input, the
// arguments after it and the help switches.  Empty when a switch lacks its
// value (reported here).
std::optional<std::vector<std::string_view>> TakeSwitches(std::span<const std::string_view> args,
                                                          TRunOptions& options) {
  std::vector<std::string_view> rest;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    if (arg == "--strict") {
      options.strict = true;
    } else if (arg == "--check") {
      options.check = true;
    } else if (arg == "--verify") {
      options.verify = true;
    } else if (arg.starts_with("--fpc=") || arg.starts_with("--fpc-option=")) {
      const bool option = arg.starts_with("--fpc-option=");
      const std::string_view value = arg.substr(arg.find('=') + 1);
      if (value.empty()) {
        platform::WriteStderr(std::string("Morvane: ") +
                              (option ? "--fpc-option needs an option\r\n" : "--fpc needs a path\r\n"));
        return std::nullopt;
      }
      if (option) options.fpcOptions.emplace_back(value);
      else options.fpc = value;
    } else if (arg == "--fpc" || arg == "--fpc-option") {
      if (i + 1 == args.size()) {
        platform::WriteStderr(std::string("Morvane: ") +
                              (arg == "--fpc" ? "--fpc needs a path\r\n" : "--fpc-option needs an option\r\n"));
        return std::nullopt;
      }
      if (arg == "--fpc") options.fpc = args[++i];
      else options.fpcOptions.emplace_back(args[++i]);
    } else if (arg.starts_with("--settings=")) {
      options.settingsFile = arg.substr(std::string_view("--settings=").size());
    } else if (arg == "--settings") {
      if (i + 1 == args.size()) {
        platform::WriteStderr("Morvane: --settings needs a file name\r\n");
        return std::nullopt;
      }
      options.settingsFile = args[++i];
    } else {
      rest.push_back(arg);
    }
  }
  return rest;
}

}  // namespace

TCommandLineResult HandleCommandLine(std::span<const std::string_view> args) {
  TRunOptions options;
  const auto rest = TakeSwitches(args, options);
  if (!rest) return {std::nullopt, 1};

  if (THelpLevel level = HelpLevel(*rest); level != THelpLevel::None) {
    platform::WriteStdout(HelpText(level, platform::ExecutablePath()));
    return {};
  }

  options.input = (*rest)[0];
  options.ignored.assign(rest->begin() + 1, rest->end());
  auto refuse = [](std::string_view message) {
    platform::WriteStdout(platform::ToConsoleCharset(message) + "\r\n");
    return TCommandLineResult{std::nullopt, 1};
  };
  const std::string& input = options.input;
  if (ExtractFileExt(input) == ".pas") return refuse(kRefusePas);
  if (!platform::FileExists(input)) {
    const std::string why = platform::WhyNoFile(input);
    TCommandLineResult refused = refuse(kRefuseMissing);
    platform::WriteStderr(input + ": " + why + "\r\n");
    return refused;
  }
  // The output would be the input itself ("X.PAS" on a file system that
  // ignores letter case, or a link): never overwrite the definitions.
  if (platform::SameFile(input, TWritePas::OutputPath(input))) return refuse(kRefusePas);
  return {std::move(options), 0};
}

}  // namespace morvane
