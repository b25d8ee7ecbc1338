// The generator's own console texts, each declared once with its
// translations beside it: the help, the refusals, the run's messages and the
// lines of --check, --verify and the command line.  The diagnostics of a
// definition file have their own table (Morvane_DiagnosticTable.h).
//
// X(id, english, japanese): UTF-8 texts in the order of platform::TLanguage;
// lines of a block are separated by "\n", and "{n}" is argument n, shown
// exactly as given (a path as the system gave it).  The Japanese texts of
// the help, the refusals and the malformed file are the classic ones, byte
// for byte; the detailed help lines up its columns for a console that shows
// a Japanese character two columns wide.  A language is one more column:
// a row without a text for every language does not build.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "Morvane_Error.h"
#include "Morvane_Platform.h"

// Each row X(id, english, japanese) is one text; the list is expanded once into TText and once per
// language into kTexts in Morvane_Texts.cpp, so row order is id order and every row needs both
// strings. A translation must be empty only where the English is, and name exactly the same set of
// arguments {1} to {9}, in any order (VerifyMoreLines puts {2} before {1} in Japanese). {1} takes
// the first argument given. Some rows are pieces of others: UsageUnknown fills UsageError's {1},
// and NotOwnSettings and NotOwnIsInput fill NotOwnFile's {2} and {3}.
#define MORVANE_TEXTS(X)                                                                            \
  /* The help (see HelpText): the lines of every level. */                                         \
  X(HelpPurpose,                                                                                   \
    "Generates Delphi program code from the class and field names you give.",                      \
    "クラス名とフィールド名を指定して、Delphi用プログラムコードを生成する。")                      \
  X(HelpUsage, /* after the program's name */                                                      \
    " source-file|[/?[?]]",                                                                        \
    " 作成元ファイル名|[/?[?]]")                                                                   \
  X(HelpInput,                                                                                     \
    " source-file      The file that lists the class names, field names and so on",               \
    " 作成元ファイル名 クラス名、フィールド名等を記したファイル")                                  \
  X(HelpInputEnd, ".", "。")                                                                       \
  X(HelpInputEndDetailed, "; details below.", "、詳細は後述。")                                    \
  X(HelpDetailedSwitch,                                                                            \
    " [/??]            Shows the detailed usage.",                                                 \
    " [/??]            詳細な使い方を表示する。")                                                  \
  X(HelpSimpleSwitch, /* {1}: the description's file name */                                       \
    " [/?]             Shows the short usage, the version and the author.\n"                       \
    "                  [-?] [+?] do the same; other parameters are ignored.\n"                     \
    "                  For a fuller description, see \"{1}\".",                                    \
    " [/?]             簡単な使い方と、バージョン、作者情報を表示する。\n"                         \
    "                  [-?] [+?]でも同じ処理を行い、他のパラメータは無視する。\n"                  \
    "                  さらに詳しい説明は、\"{1}\"参照のこと。")                                   \
  /* The definition file and what is generated, after the switches of the */                      \
  /* detailed help.  The method names and the blanks after them fill twenty */                    \
  /* columns before the colon. */                                                                 \
  X(HelpDetails,                                                                                   \
    "\n"                                                                                           \
    "* The source file takes the following form.\n"                                                \
    "\n"                                                                                           \
    "TOption             - \"T\" + class name\n"                                                   \
    "  Fxxx:string;123   - after two spaces, \"F\" + field name:type;initial value\n"             \
    "  Fyyy:integer;456\n"                                                                         \
    "  Fzzz:boolean;1    - a boolean's initial value: 0 for False, 1 for True\n"                   \
    "TIniter(TOption)    - a class that inherits from the class in parentheses\n"                  \
    "TParam(TIniter)\n"                                                                            \
    "  Fxxx:string;789\n"                                                                          \
    "\n"                                                                                           \
    "* Class names begin with \"T\", field names with \"F\".\n"                                    \
    "  Note that the name from its second character on is used as the item name.\n"               \
    "\n"                                                                                           \
    "* \"TIniter\" is the class that controls reading and writing the ini file;\n"                 \
    "  it gets the generated fields \"FFileName\", which holds the ini file's name,\n"             \
    "  and \"FSection\", which holds the section.\n"                                               \
    "\n"                                                                                           \
    "* The program makes the following methods.\n"                                                 \
    "InitialSelf         : sets the initial values of the given class's own fields only.\n"        \
    "InitialSuper        : sets the fields the given class inherits to the same values.\n"         \
    "Initial             : as an inherited method that runs the same method of the class\n"        \
    "                      above, sets the initial values.\n"                                      \
    "SetAllSelf          : sets every item from its arguments.\n"                                  \
    "SetSelf<field name> : sets a field of the given class.\n"                                     \
    "Set<field name>     : sets a field, as an inherited method.\n"                                \
    "GetSelf<field name> : gets the value of a field of the given class.\n"                        \
    "Get<field name>     : gets the value of a field, as an inherited method.\n"                   \
    "Create              : constructor\n"                                                          \
    "                      runs the inherited \"create\" method,\n"                                \
    "                      runs the \"Initial\" method,\n"                                         \
    "                      and in the \"TIniter\" class also the \"iniRead\" method.\n"            \
    "Destroy             : destructor\n"                                                           \
    "                      runs the inherited \"Destroy\" method.\n"                               \
    "                      The \"TIniter\" class also runs the \"iniWrite\" method.\n"             \
    "\n"                                                                                           \
    "* The \"TIniter\" class also gets the following methods.\n"                                   \
    "iniRead             : reads the items from the ini file.\n"                                   \
    "iniWrite            : writes the items to the ini file.\n"                                    \
    "",                                                                                            \
    "\n"                                                                                           \
    "※ 作成元ファイルは次のような形式をとる。\n"                                                   \
    "\n"                                                                                           \
    "TOption             … \"T\"＋クラス名\n"                                                      \
    "  Fxxx:string;123   … 2byteスペースの後に、\"F\"＋フィールド名:型;初期値\n"                   \
    "  Fyyy:integer;456\n"                                                                         \
    "  Fzzz:boolean;1    … boolean型の初期値は、0:False、1:Trueで設定\n"                          \
    "TIniter(TOption)    … 括弧内のクラスから継承するクラス名\n"                                   \
    "TParam(TIniter)\n"                                                                            \
    "  Fxxx:string;789\n"                                                                          \
    "\n"                                                                                           \
    "※ クラス名には先頭に\"T\"、フィールド名には先頭に\"F\"を付与します。\n"                      \
    "   内部処理的に２文字目以降をアイテム名として使用するので留意して下さい。\n"                  \
    "\n"                                                                                           \
    "※ \"TIniter\"は、iniファイルのread、writeを制御するクラスで、\n"                             \
    "   iniファイル名を格納する\"FFileName\"フィールド、\n"                                        \
    "   セクションを格納する\"FSection\"フィールドを自動生成します。\n"                            \
    "\n"                                                                                           \
    "※ プログラムによって作られるメソッドは、下記のようなものです。\n"                             \
    "InitialSelf         ：指定したクラスのフィールドのみ初期値を設定する。\n"                     \
    "InitialSuper        ：指定したクラスの上位フィールドと同じ値を設定設定する。\n"               \
    "Initial             ：上位クラスの同メソッドを実行する継承メソッドとして\n"                   \
    "                      初期値を設定する。\n"                                                   \
    "SetAllSelf          ：引数により、全項目を設定する。\n"                                       \
    "SetSelfフィールド名 ：指定したクラスのフィールドに値を設定する。\n"                           \
    "Setフィールド名     ：継承したメソッドとしてフィールドに値を設定する。\n"                     \
    "GetSelfフィールド名 ：指定したクラスのフィールド値を取得する。\n"                             \
    "Getフィールド名     ：継承したメソッドとしてフィールドの値を取得する。\n"                     \
    "Create              ：constructor\n"                                                          \
    "                      継承元の\"create\"メソッドを実行、\n"                                   \
    "                      \"Initial\"メソッドを実行、\n"                                          \
    "                      \"TIniter\"クラスは、さらに\"iniRead\"メソッドを実行。\n"               \
    "Destroy             ：destructor\n"                                                           \
    "                      継承元の\"Destroy\"メソッドを実行。\n"                                  \
    "                      \"TIniter\"クラスは、さらに\"iniWrite\"メソッドを実行。\n"              \
    "\n"                                                                                           \
    "※ \"TIniter\"クラスには下記メソッドも生成する。\n"                                           \
    "iniRead             ：iniファイルからアイテムを取得する。\n"                                  \
    "iniWrite            ：iniファイルにアイテムを書き込む。\n"                                    \
    "")                                                                                            \
  /* After the switches' lines of "--help" and "-h" (each switch's lines */                       \
  /* are in the switch table, app/Morvane_CommandLine.cpp): the exit statuses. */                  \
  X(HelpExitStatuses,                                                                              \
    "\n"                                                                                           \
    " Exit codes  0 success (help included)\n"                                                     \
    "             1 failure (warnings with --strict, a unit not up to date with --check)\n"        \
    "             2 a wrong command line (an unknown switch, a switch without its value),\n"       \
    "               or --verify could not check the compile",                                      \
    "\n"                                                                                           \
    " 終了コード  0 成功(説明の表示を含む)\n"                                                      \
    "             1 失敗(--strictの警告、--checkで最新でない場合を含む)\n"                         \
    "             2 コマンドラインの誤り(未知のスイッチ、値のないスイッチ)、\n"                   \
    "               --verifyでコンパイルを確かめられなかった場合")                                 \
  /* Refusals of the input (standard output). */                                                   \
  X(RefusePas,                                                                                     \
    "A file with the extension \".pas\" cannot be the source file",                                \
    "拡張子\".pas\"のファイルは指定できません")                                                    \
  X(RefuseMissing,                                                                                 \
    "The given file does not exist.",                                                              \
    "指定のファイルがありません。")                                                                \
  /* The run (standard output). */                                                                 \
  X(Malformed,                                                                                     \
    "The source file holds data that cannot be read.",                                             \
    "不思議な対象データがある。")                                                                  \
  /* Lines on standard error; the words "warning:" and "error:" stay English. */                  \
  X(UsageError, /* {1}: one of the three below */                                                  \
    "Morvane: {1}: see Morvane --help",                                                            \
    "Morvane: {1}: Morvane --help を参照")                                                         \
  X(UsageUnknown, "unknown option {1}", "未知のスイッチ {1}")                                      \
  X(UsageNoValue, "option {1} takes no value", "スイッチ {1} は値をとらない")                      \
  X(UsageNeedsValue, "option {1} needs a value", "スイッチ {1} には値が必要")                      \
  X(UsageBadTimeLimit,                                                                             \
    "option --fpc-timeout takes a whole number of seconds, 0 to 86400",                            \
    "スイッチ --fpc-timeout には0から86400までの整数の秒数が必要")                                 \
  X(IgnoredArguments, /* the arguments follow, each after a blank */                               \
    "Morvane: warning: arguments after the input file are ignored:",                               \
    "Morvane: warning: 入力ファイルの後の引数は無視する:")                                         \
  X(StrictNoUnit,                                                                                  \
    "{1}: warnings are errors with --strict: no unit written",                                     \
    "{1}: --strictでは警告もエラーとなる: ユニットは書いていない")                                 \
  X(CheckMissing,                                                                                  \
    "{1}: missing: run {2} to write it",                                                           \
    "{1}: ユニットがない: {2} で書くこと")                                                         \
  X(CheckOutOfDate,                                                                                \
    "{1}: out of date: run {2} to write it again",                                                 \
    "{1}: ユニットが最新でない: {2} で書き直すこと")                                               \
  X(CheckFailed, /* {2}: the error that stopped the check */                                       \
    "{1}: could not check: {2}",                                                                   \
    "{1}: 確かめられなかった: {2}")                                                                \
  X(SettingsLocked,                                                                                \
    "{1}: waiting for the lock that another process holds",                                        \
    "{1}: 他のプロセスが持つロックを待っている")                                                   \
  X(SettingsNotWritten, /* the system's reason follows after ": " */                               \
    "{1}: cannot write",                                                                           \
    "{1} に書き込めません")                                                                        \
  X(VerifyNoFolder, /* {2}: why */                                                                 \
    "{1}: cannot create a temporary folder to compile it in: {2}",                                 \
    "{1}: コンパイルに使う一時フォルダを作れない: {2}")                                            \
  X(VerifyCannotRun, /* {2}: why */                                                                \
    "Morvane: cannot run the compiler {1}: {2}",                                                   \
    "Morvane: コンパイラ {1} を実行できない: {2}")                                                 \
  X(VerifyMoreLines, /* {1}: how many */                                                           \
    "Morvane: {1} more lines of the compiler {2} are not shown",                                   \
    "Morvane: コンパイラ {2} の出力のうち、ほかの{1}行は表示していない")                           \
  X(VerifyTimedOut, /* {2}: the time limit in seconds */                                           \
    "Morvane: the compiler {1} did not finish within {2} seconds (--fpc-timeout) and was ended: "  \
    "the unit is not checked",                                                                     \
    "Morvane: コンパイラ {1} が{2}秒以内に終わらなかったため終了させた(--fpc-timeout): "           \
    "ユニットは確かめていない")                                                                    \
  X(VerifySignal,                                                                                  \
    "Morvane: the compiler {1} was ended by signal {2}: the unit is not checked",                  \
    "Morvane: コンパイラ {1} がシグナル {2} で終了した: ユニットは確かめていない")                 \
  X(VerifyFailed, /* {2}: its exit status */                                                       \
    "Morvane: the compiler {1} failed (exit status {2}) without refusing a line of the unit: the " \
    "unit is not checked",                                                                         \
    "Morvane: コンパイラ {1} がユニットの行を拒まずに失敗した(終了コード {2}): ユニットは確か"     \
    "めていない")                                                                                  \
  X(RunNotFound, /* why a program was not started (platform::TRunFailure) */                       \
    "not found",                                                                                   \
    "見つからない")                                                                                \
  X(RunCannotStart, /* {1}: the system's error number */                                           \
    "cannot be started (error {1})",                                                               \
    "起動できない(エラー {1})")                                                                    \
  X(RunNoPipe,                                                                                     \
    "cannot make a pipe",                                                                          \
    "パイプを作れない")                                                                            \
  X(TempNone, /* why there is no temporary folder to run it in */                                  \
    "no temporary folder (TMP, TEMP)",                                                             \
    "一時フォルダがない(TMP、TEMP)")                                                               \
  X(TempNotFolder, /* {1}: the folder */                                                           \
    "TMPDIR {1}: not a folder",                                                                    \
    "TMPDIR {1}: フォルダではない")                                                                \
  X(TempUnusable, /* {2}: the system's reason */                                                   \
    "TMPDIR {1}: {2}",                                                                             \
    "TMPDIR {1}: {2}")                                                                             \
  X(TempOthersWrite,                                                                               \
    "TMPDIR {1}: others may write it and it has no sticky bit: refused",                           \
    "TMPDIR {1}: 他のユーザーも書き込めるのにスティッキービットがないため使わない")                \
  X(TempOtherUser,                                                                                 \
    "TMPDIR {1}: it belongs to another user and has no sticky bit: refused",                       \
    "TMPDIR {1}: 他のユーザーのフォルダでスティッキービットがないため使わない")                    \
  X(TempCannotMake,                                                                                \
    "TMPDIR {1}: cannot make a folder in it: {2}",                                                 \
    "TMPDIR {1}: その中にフォルダを作れない: {2}")                                                 \
  X(TempCannotMakeIn, /* {2}: the system's error number */                                         \
    "cannot make a folder in {1} (error {2})",                                                     \
    "{1} にフォルダを作れない(エラー {2})")                                                        \
  X(TempSwapped, /* {2}: the folder made in it */                                                  \
    "TMPDIR {1}: the folder made in it ({2}) is not the one found there",                          \
    "TMPDIR {1}: その中に作ったフォルダ({2})が、そこで見つかったものと違う")                       \
  X(NotOwnFile, /* {1}: the path; {2}: its part (NotOwnSettings...); {3}: why (NotOwnIs...) */     \
    "{1}: cannot be the {2}: {3}",                                                                 \
    "{1}: {2}にはできない: {3}")                                                                   \
  X(NotOwnSettings, "settings file", "設定ファイル")                                               \
  X(NotOwnDepFile, "dependency file", "依存関係ファイル")                                          \
  X(NotOwnIsInput, "it is the definition file", "定義ファイルである")                              \
  X(NotOwnIsCompanion, "it is the companion file", "付随ファイル(.const)である")                    \
  X(NotOwnIsUnit, "it is the unit", "ユニットである")                                              \
  X(NotOwnIsSettings, "it is the settings file", "設定ファイルである")                             \
  X(NotOwnUnnamed,                                                                                 \
    "it leads to a file without a name (deleted, or a pipe)",                                      \
    "名前のないファイル(削除されたもの、またはパイプ)につながっている")                            \
  X(DepFileDevice, /* {1}: the path */                                                             \
    "{1}: cannot be the dependency file: it names a device or a process's file, which a file "     \
    "written beside it would replace: name a file",                                                \
    "{1}: 依存関係ファイルにはできない: デバイスかプロセスのファイルを指していて、そばに書いた"     \
    "ファイルで置き換わってしまう: ファイルを指定してください")                                    \
  X(NotInRule, /* {1}: the path; {2}: why make or ninja cannot read it (NotInRule...) */           \
    "{1}: cannot be named in a dependency file ({2})",                                             \
    "{1}: 依存関係ファイルに書けない({2})")                                                        \
  X(NotInRuleLineEnd, "a line end in it", "行末を含む")                                            \
  X(NotInRuleBackslash, "it ends with a backslash", "バックスラッシュで終わる")                    \
  X(NotInRuleTab, "make and ninja cannot read a tab in a name",                                    \
    "makeもninjaも名前の中のタブを読めない")                                                       \
  X(NotInRuleSign, /* {1}: the sign */                                                             \
    "make or ninja cannot read \"{1}\" in a name",                                                 \
    "makeかninjaが名前の中の\"{1}\"を読めない")                                                    \
  X(NotInRulePair, /* {1}: a backslash and a sign */                                               \
    "make and ninja read \"{1}\" in a name differently",                                           \
    "makeとninjaで名前の中の\"{1}\"の読み方が違う")                                                \
  X(NotInRuleHome, "make reads \"~\" at its start as a home folder",                               \
    "makeは先頭の\"~\"をホームフォルダと読む")                                                     \
  X(NotInRuleMember, "make reads \"(...)\" at its end as a member of a library",                   \
    "makeは末尾の\"(...)\"をライブラリのメンバーと読む")                                           \
  X(IoOpen, /* an error on a file (TIoWhat); {1}: the path, the system's reason follows */         \
    "{1}: cannot open",                                                                            \
    "{1}: 開けない")                                                                               \
  X(IoRead,                                                                                        \
    "{1}: cannot read",                                                                            \
    "{1}: 読めない")                                                                               \
  X(IoWrite,                                                                                       \
    "{1}: cannot write",                                                                           \
    "{1}: 書き込めない")                                                                           \
  X(IoSetTime,                                                                                     \
    "{1}: cannot set the time of",                                                                 \
    "{1}: 更新時刻を設定できない")                                                                 \
  X(IoCreateFolder,                                                                                \
    "{1}: cannot create the folder",                                                               \
    "{1}: フォルダを作れない")                                                                     \
  X(IoLockFolder,                                                                                  \
    "{1}: cannot lock its folder",                                                                 \
    "{1}: そのフォルダをロックできない")                                                           \
  X(IoLocate,                                                                                      \
    "{1}: cannot locate",                                                                          \
    "{1}: 場所がわからない")                                                                       \
  X(IoWriteUnitThere,                                                                              \
    "{1}: cannot write the unit there",                                                            \
    "{1}: そこにはユニットを書けない")                                                             \
  X(StandardOutput, /* the name of the file that TIoWhat::WriteStdout could not write */          \
    "standard output", "標準出力")                                                                 \
  X(OwnNotRegularFifo, /* why a file was refused (TOwnReason), after what could not be done */     \
    "not a regular file (FIFO)", "通常のファイルではない(FIFO)")                                     \
  X(OwnNotRegularCharDevice, "not a regular file (character device)",                              \
    "通常のファイルではない(キャラクタデバイス)")                                                  \
  X(OwnNotRegularBlockDevice, "not a regular file (block device)",                                 \
    "通常のファイルではない(ブロックデバイス)")                                                    \
  X(OwnNotRegularSocket, "not a regular file (socket)", "通常のファイルではない(ソケット)")         \
  X(OwnNotRegularSpecial, "not a regular file (special file)",                                     \
    "通常のファイルではない(特殊ファイル)")                                                        \
  X(OwnNotRegularDeviceOrPipe, "not a regular file (device or pipe)",                              \
    "通常のファイルではない(デバイスかパイプ)")                                                    \
  X(OwnLinkOfOtherUser, /* {1}: the link owner's number */                                         \
    "link owned by another user (uid {1}) in a world-writable sticky folder: not followed",        \
    "誰でも書き込めるスティッキーなフォルダにある他のユーザー(uid {1})のリンク: たどらない")         \
  X(OwnLockHeld, /* {1}: seconds */                                                                \
    "another process has held the lock for {1} seconds",                                           \
    "別のプロセスが{1}秒間ロックを持ち続けている")                                                 \
  X(OutOfMemory, /* after what was being read or written, when known */                            \
    "out of memory",                                                                               \
    "メモリが足りない")

namespace morvane {

// One id per row, numbered from 0 in row order, and that number indexes every language's column of
// texts. The underlying uint8_t holds 256 ids at most: a row past that gives an enumerator the
// type cannot represent, and the program does not build.
enum class TText : uint8_t {
// Keeps only the id of each row and adds a comma, so the expansion is the list of enumerators with
// a trailing comma, which an enum allows.
#define MORVANE_TEXT_ID(id, english, japanese) id,
  // Expands every row in declaration order. Inserting a row anywhere shifts the ids after it and
  // their cells in kTexts together, so they stay matched.
  MORVANE_TEXTS(MORVANE_TEXT_ID)
#undef MORVANE_TEXT_ID
};

// The text in `language` as declared (UTF-8, "\n" between lines, its
// arguments not filled in).
std::string_view TextOf(TText id, platform::TLanguage language = platform::UserLanguage());

// The text in the user's language as it goes to the console: our words in
// the console's character set, the arguments "{n}" as they are, CR LF
// between lines (and none after the last).
std::string ConsoleText(TText id, std::initializer_list<std::string_view> args = {},
                        platform::TLanguage language = platform::UserLanguage());

// The text that words `what` (IoOpen...); `what` is not TIoWhat::None.
TText TextOfIo(TIoWhat what);

// The text that words `reason` (OwnNotRegularFifo...); `reason` is not
// TOwnReason::None.
TText TextOfOwn(TOwnReason reason);

// The same, ended with CR LF: a whole line (or block of lines).
std::string ConsoleLine(TText id, std::initializer_list<std::string_view> args = {},
                        platform::TLanguage language = platform::UserLanguage());

}  // namespace morvane
