// The built generator, run in a folder of its own the way users run it:
// what it prints, how it exits, and every file it leaves behind.
#include <gtest/gtest.h>
#include <iconv.h>
#include <string.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <initializer_list>
#include <numeric>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "Process.h"
#include "TestSupport.h"

namespace morvane::test {
namespace {

namespace fs = std::filesystem;

// The console texts follow the locale: English in the C locale, which the
// tests name unless they say otherwise, Japanese (the classic texts) in a
// Japanese one.  Without the Japanese locale installed the program still
// speaks Japanese, in UTF-8, the character set of the C locale's bytes.
constexpr const char* kUtf8 = "LC_ALL=C.UTF-8";
constexpr const char* kJapanese = "LC_ALL=ja_JP.UTF-8";

// The system's words for `error` in `locale` (the C locale's when that one
// is not installed), as the program run in it says them.
std::string SystemReason(int error, const char* locale) {
  locale_t l = newlocale(LC_ALL_MASK, locale, nullptr);
  if (!l) l = newlocale(LC_ALL_MASK, "C", nullptr);
  std::string reason = strerror_l(error, l);
  freelocale(l);
  return reason;
}

std::string ToCp932(const std::string& utf8) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  std::string out(utf8.size() * 2, '\0');
  char* in = const_cast<char*>(utf8.data());
  size_t in_left = utf8.size(), out_left = out.size();
  char* dst = out.data();
  iconv(cd, &in, &in_left, &dst, &out_left);
  iconv_close(cd);
  out.resize(out.size() - out_left);
  return out;
}

bool HasLocale(const char* name) {
  locale_t l = newlocale(LC_ALL_MASK, name, nullptr);
  if (!l) return false;
  freelocale(l);
  return true;
}

// The lines, each ended by CR LF.
std::string CrLf(std::initializer_list<std::string_view> lines) {
  std::string text;
  for (std::string_view line : lines) text.append(line).append("\r\n");
  return text;
}

// The unit for the one line "TSample", named `unit`, with `companion` (whole
// lines) copied in after the variables; default settings but for UseUnit.
std::string OneClassUnit(std::string_view unit, const std::string& companion = "",
                         std::string_view useUnit = "Morvane_common") {
  return CrLf({"unit " + std::string(unit) + ";", "{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}", "interface",
               "uses", "  SysUtils,",
               "  " + std::string(useUnit) + ",", "  IniFiles;", "type", "  TSample = class",
               "    private", "    protected", "    published", "    public", "  end;", "var",
               "  OSample:TSample;"}) +
         (companion.empty() ? "" : "\r\n" + companion) + CrLf({"", "implementation", "end."});
}

// The banner that ends the short, simple and detailed help.
const std::string kBanner = CrLf({"\"Morvane.exe\" for command-prompt of WindowsXP  version 1.0",
                                  " Copyright (C) 2026 The Morvane developers"});

// A folder with its own copy of the generator, so its settings are private.
class Generator : public ::testing::Test {
 protected:
  void SetUp() override { Install("Morvane"); }

  void Install(const std::string& name) {
    exe_ = dir_ / name;
    fs::copy_file(MORVANE_EXE, exe_, fs::copy_options::overwrite_existing);
  }
  // Runs the copy in the folder in `locale` ("NAME=value"); MORVANE_SETTINGS
  // is unset unless `env` sets it.
  RunResult Morvane(std::vector<std::string> args, const char* locale = kUtf8,
                    std::vector<std::string> env = {}) {
    // The locale given is the only one: none of the variables that choose
    // the language comes from the tests' own environment.
    env.insert(env.begin(), {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE", locale, "MORVANE_SETTINGS"});
    return test::Run(exe_, args, dir_.path().string(), env);
  }
  std::string Path(const std::string& name) const { return dir_ / name; }
  std::string Listing() const { return ListDir(dir_.path()); }

  TempDir dir_;
  std::string exe_;
};

TEST_F(Generator, HelpTexts) {
  struct Case {
    std::vector<std::string> args;
    const char* fixture;
  };
  const Case cases[] = {
      {{}, "help/short.txt"},
      {{"/?"}, "help/simple.txt"},
      {{"Sample.txt", "/?"}, "help/simple.txt"},
      {{"/HELP"}, "help/simple.txt"},
      {{"help"}, "help/simple.txt"},
      {{"--help"}, "help/options.txt"},
      {{"-h"}, "help/options.txt"},
      {{"--settings", "x.ini", "-h"}, "help/options.txt"},
      {{"/??", "Sample.txt"}, "help/detailed.txt"},
      {{"??x"}, "help/detailed.txt"},
      {{"-??"}, "help/detailed.txt"},
  };
  // The Japanese texts under help/, the English ones under help/en/.
  const struct {
    const char* FLocale;
    const char* FFolder;
  } languages[] = {
      {kJapanese, "help/"},
      {"LANG=ja_JP.UTF-8", "help/"},
      {kUtf8, "help/en/"},
      {"LANG=C", "help/en/"},
      {"LANG=en_US.UTF-8", "help/en/"},
  };
  for (const auto& language : languages) {
    for (const Case& c : cases) {
      const std::string fixture = language.FFolder + std::string(c.fixture).substr(5);
      SCOPED_TRACE(
          fixture + " in " + language.FLocale + " for" +
          std::accumulate(c.args.begin(), c.args.end(), std::string(),
                          [](std::string all, const std::string& a) { return all + " " + a; }));
      RunResult r = Morvane(c.args, language.FLocale);
      EXPECT_EQ(r.exit_code, 0);
      EXPECT_EQ(r.out, Fixture(fixture));
      EXPECT_EQ(r.err, "");
    }
  }
  EXPECT_EQ(Listing(), "Morvane") << "help reads and writes no file";
}

TEST_F(Generator, VersionSwitchPrintsTheBannerOnly) {
  RunResult r = Morvane({"--version"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, kBanner);
  EXPECT_EQ(r.err, "");
  for (const char* help : {"help/short.txt", "help/simple.txt", "help/detailed.txt"})
    EXPECT_TRUE(Fixture(help).ends_with("\r\n" + kBanner)) << help;
}

TEST_F(Generator, HelpInShiftJisLocale) {
  if (!HasLocale("ja_JP.SJIS")) GTEST_SKIP() << "no ja_JP.SJIS locale (localedef -f SHIFT_JIS -i ja_JP ja_JP.SJIS)";
  for (const auto& [args, fixture] : std::vector<std::pair<std::vector<std::string>, std::string>>{
           {{}, "help/short.txt"}, {{"/?"}, "help/simple.txt"}, {{"/??"}, "help/detailed.txt"}}) {
    RunResult r = Morvane(args, "LC_ALL=ja_JP.SJIS");
    EXPECT_EQ(r.out, ToCp932(Fixture(fixture))) << fixture;
  }
  // The detailed text's columns: twenty bytes before every full-width colon.
  const std::string detailed = Morvane({"/??"}, "LC_ALL=ja_JP.SJIS").out;
  const std::string colon = ToCp932("：");
  size_t lines_with_colon = 0;
  for (size_t at = detailed.find(colon); at != std::string::npos; at = detailed.find(colon, at + 2)) {
    const size_t line_start = detailed.rfind('\n', at) + 1;
    EXPECT_EQ(at - line_start, 20u);
    ++lines_with_colon;
  }
  EXPECT_EQ(lines_with_colon, 12u);
  // Refusals too are in the locale's character set.
  EXPECT_EQ(Morvane({"missing.txt"}, "LC_ALL=ja_JP.SJIS").out, ToCp932("指定のファイルがありません。\r\n"));
}

TEST_F(Generator, ExecutableNameOtherThanTheOriginal) {
  Install("gen");
  EXPECT_EQ(Morvane({}, kJapanese).out, Fixture("help/short_gen.txt"));
  EXPECT_EQ(Morvane({}).out, Fixture("help/en/short_gen.txt"));
  Install("MORVANE");  // letter case does not count: no "not original name" line
  std::string expected = Fixture("help/short.txt");
  const size_t usage = expected.find("\r\nMorvane ");
  ASSERT_NE(usage, std::string::npos);
  expected.replace(usage, std::string("\r\nMorvane ").size(), "\r\nMORVANE ");
  EXPECT_EQ(Morvane({}, kJapanese).out, expected);
}

TEST_F(Generator, RefusalsTouchNothingAndFail) {
  WriteBytes(Path("Sample.pas"), "earlier output");
  fs::create_directory(Path("folder.txt"));
  struct Case {
    const char* locale;
    std::string arg, message;
    int error;  // the system's reason after the path on standard error; 0: none
  };
  // A missing input also gets the path and the system's reason (in the
  // system's words for the locale).
  const std::string pas = "拡張子\".pas\"のファイルは指定できません\r\n";
  const std::string missing = "指定のファイルがありません。\r\n";
  const std::string pasEnglish = "A file with the extension \".pas\" cannot be the source file\r\n";
  const std::string missingEnglish = "The given file does not exist.\r\n";
  const Case cases[] = {
      {kJapanese, "Sample.pas", pas, 0},
      {kJapanese, "missing.txt", missing, ENOENT},
      {kJapanese, "folder.txt", missing, EISDIR},
      {kJapanese, "?x", missing, ENOENT},
      {kUtf8, "Sample.pas", pasEnglish, 0},
      {kUtf8, "missing.txt", missingEnglish, ENOENT},
      {kUtf8, "folder.txt", missingEnglish, EISDIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.arg);
    RunResult r = Morvane({c.arg}, c.locale);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, c.message);
    EXPECT_EQ(r.err, c.error ? c.arg + ": " + SystemReason(c.error, c.locale + 7) + "\r\n" : "");
  }
  EXPECT_EQ(ReadBytes(Path("Sample.pas")), "earlier output");
  EXPECT_EQ(Listing(), "Morvane Sample.pas folder.txt");
}

TEST_F(Generator, NeverOverwritesItsOwnInput) {
  // "X.PAS" and "X.pas" are one file here, as on a file system that ignores
  // letter case.
  WriteBytes(Path("X.PAS"), "TA\n");
  fs::create_hard_link(Path("X.PAS"), Path("X.pas"));
  RunResult r = Morvane({"X.PAS"}, kJapanese);
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "拡張子\".pas\"のファイルは指定できません\r\n");
  EXPECT_EQ(ReadBytes(Path("X.pas")), "TA\n");
  EXPECT_EQ(Listing(), "Morvane X.PAS X.pas");
}

TEST_F(Generator, GeneratesTheUnitAndSavesSettings) {
  fs::create_directory(Path("work"));
  WriteBytes(Path("work/Sample.txt"), Fixture("defs/Sample.txt"));
  RunResult r = Morvane({"work/Sample.txt", "ignored"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Morvane: warning: arguments after the input file are ignored: ignored\r\n");
  EXPECT_EQ(ReadBytes(Path("work/Sample.pas")), Fixture("units/Sample.pas"));
  EXPECT_EQ(ReadBytes(Path("Morvane.ini")), Fixture("settings/first_run.ini"));
  EXPECT_EQ(Listing(), "Morvane Morvane.ini work");
  EXPECT_EQ(ListDir(Path("work")), "Sample.pas Sample.txt");

  // A second run replaces the unit and leaves unchanged settings alone.
  const ino_t settings = Inode(Path("Morvane.ini"));
  WriteBytes(Path("work/Sample.txt"), "TSample");
  EXPECT_EQ(Morvane({"work/Sample.txt"}).exit_code, 0);
  EXPECT_EQ(ReadBytes(Path("work/Sample.pas")), Fixture("units/Sample_one_class.pas"));
  EXPECT_EQ(Inode(Path("Morvane.ini")), settings);
}

TEST_F(Generator, SettingsChangeTheUnit) {
  WriteBytes(Path("Morvane.ini"), "[Morvane]\r\nUseUnit=myobj\r\n");
  WriteBytes(Path("MorvaneTest_Ini.txt"), Fixture("defs/MorvaneTest_Ini.txt"));
  EXPECT_EQ(Morvane({"MorvaneTest_Ini.txt"}).exit_code, 0);
  EXPECT_EQ(ReadBytes(Path("MorvaneTest_Ini.pas")), Fixture("units/MorvaneTest_Ini.pas"));
  // The missing keys were added after the one that was there.
  EXPECT_EQ(ReadBytes(Path("Morvane.ini")),
            CrLf({"[Morvane]", "UseUnit=myobj", "Tab=2", "cTIniter=TIniter", "cCheck=Check",
                  "cAll=All", "cSelf=Self", "cFileName=FFileName", "cSection=FSection",
                  "cIniRead=iniRead", "cIniWrite=iniWrite", "cInitial=Initial",
                  "cTIniFileMine=TIniFileMine", "cSuper=Super"}));
}

// Where the settings file is: --settings FILE (or --settings=FILE) anywhere
// on the line, else MORVANE_SETTINGS, else beside the executable.  Its
// section is named after the executable wherever it is.
struct TSettingsCase {
  const char* FName;
  std::vector<std::string> FArgs;
  std::vector<std::string> FEnv;
  std::string FCreated;  // the settings file the run creates, in conf/
};

void PrintTo(const TSettingsCase& c, std::ostream* os) { *os << c.FName; }

class SettingsFile : public Generator, public ::testing::WithParamInterface<TSettingsCase> {};

TEST_P(SettingsFile, IsCreatedWhereTheRunIsTold) {
  const TSettingsCase& c = GetParam();
  fs::create_directory(Path("conf"));
  WriteBytes(Path("Sample.txt"), Fixture("defs/Sample.txt"));
  RunResult r = Morvane(c.FArgs, kUtf8, c.FEnv);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadBytes(Path("Sample.pas")), Fixture("units/Sample.pas"));
  EXPECT_EQ(ReadBytes(Path("conf/" + c.FCreated)), Fixture("settings/first_run.ini"));
  EXPECT_EQ(ListDir(Path("conf")), c.FCreated);
  EXPECT_EQ(Listing(), "Morvane Sample.pas Sample.txt conf") << "nothing beside the executable";

  // A second run reads it from there: its values are followed.
  WriteBytes(Path("conf/" + c.FCreated), "[Morvane]\r\nUseUnit=myobj\r\n");
  WriteBytes(Path("Sample.txt"), "TSample\n");
  EXPECT_EQ(Morvane(c.FArgs, kUtf8, c.FEnv).exit_code, 0);
  EXPECT_EQ(ReadBytes(Path("Sample.pas")), OneClassUnit("Sample", "", "myobj"));
  EXPECT_EQ(Listing(), "Morvane Sample.pas Sample.txt conf");
}

INSTANTIATE_TEST_SUITE_P(
    Where, SettingsFile,
    ::testing::Values(
        TSettingsCase{
            "SwitchWithFileName", {"--settings", "conf/my.ini", "Sample.txt"}, {}, "my.ini"},
        TSettingsCase{"SwitchWithEquals", {"--settings=conf/my.ini", "Sample.txt"}, {}, "my.ini"},
        TSettingsCase{
            "SwitchAfterTheInput", {"Sample.txt", "--settings", "conf/my.ini"}, {}, "my.ini"},
        TSettingsCase{"Environment", {"Sample.txt"}, {"MORVANE_SETTINGS=conf/env.ini"}, "env.ini"},
        TSettingsCase{"SwitchOverEnvironment", {"Sample.txt", "--settings=conf/my.ini"},
                      {"MORVANE_SETTINGS=conf/env.ini"}, "my.ini"}),
    [](const auto& info) { return std::string(info.param.FName); });

// A command line that cannot be understood: one line on standard error,
// exit status 2, nothing read or written.
TEST_F(Generator, UsageErrorsReadAndWriteNothing) {
  WriteBytes(Path("Sample.txt"), "TSample\n");
  const std::string see = ": see Morvane --help\r\n";
  const struct {
    std::vector<std::string> FArgs;
    std::string FErr;
  } cases[] = {
      {{"--bogus", "Sample.txt"}, "Morvane: unknown option --bogus" + see},
      {{"Sample.txt", "--out-dirs=build"}, "Morvane: unknown option --out-dirs" + see},
      {{"--bogus", "--check", "--worse", "Sample.txt"}, "Morvane: unknown option --bogus" + see},
      {{"Sample.txt", "-o"}, "Morvane: option -o needs a value" + see},
      {{"Sample.txt", "--settings"}, "Morvane: option --settings needs a value" + see},
      {{"--settings"}, "Morvane: option --settings needs a value" + see},
      {{"--settings=", "Sample.txt"}, "Morvane: option --settings needs a value" + see},
      {{"--depfile", "", "Sample.txt"}, "Morvane: option --depfile needs a value" + see},
      {{"--strict=yes", "Sample.txt"}, "Morvane: option --strict takes no value" + see},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.FErr);
    RunResult r = Morvane(c.FArgs);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.FErr);
    EXPECT_EQ(Listing(), "Morvane Sample.txt") << "no unit, no settings";
  }
  // In Japanese the sentence is translated, the switch kept as typed.
  RunResult japanese = Morvane({"--bogus", "Sample.txt"}, kJapanese);
  EXPECT_EQ(japanese.exit_code, 2);
  EXPECT_EQ(japanese.err, "Morvane: 未知のスイッチ --bogus: Morvane --help を参照\r\n");
  // A help word still makes a help run, whatever else is on the line.
  RunResult help = Morvane({"--bogus", "/?"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_EQ(help.out, Fixture("help/en/simple.txt"));
  EXPECT_EQ(help.err, "");
}

// After "--" nothing is a switch: a file named like one can be generated.
// A word with a single dash was always a file name.
TEST_F(Generator, DoubleDashEndsTheSwitches) {
  WriteBytes(Path("--odd.txt"), "TSample\n");
  RunResult r = Morvane({"--", "--odd.txt"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "--odd.txt:1: warning: the unit name \"--odd\" (the file's name) is not a Pascal "
            "identifier: rename the file\r\n");
  EXPECT_EQ(ReadBytes(Path("--odd.pas")), OneClassUnit("--odd"));
  // --check says how to write it again, "--" included.
  WriteBytes(Path("--odd.pas"), "stale");
  EXPECT_EQ(Morvane({"--check", "--", "--odd.txt"}).err,
            r.err + "--odd.pas: out of date: run Morvane -- --odd.txt to write it again\r\n");

  // Our own help words are file names there; the classic ones still count.
  RunResult h = Morvane({"--", "-h"});
  EXPECT_EQ(h.exit_code, 1);
  EXPECT_EQ(h.out, "The given file does not exist.\r\n");
  EXPECT_EQ(h.err, "-h: No such file or directory\r\n");
  EXPECT_EQ(Morvane({"--", "--odd.txt", "/?"}).out, Fixture("help/en/simple.txt"));

  WriteBytes(Path("-x.txt"), "TSample\n");
  EXPECT_EQ(Morvane({"-x.txt"}).exit_code, 0);
  EXPECT_EQ(ListDir(dir_.path()), "--odd.pas --odd.txt -x.pas -x.txt Morvane Morvane.ini");
}

// --out-dir DIR (-o DIR): the unit goes to DIR/<name>.pas; the companion
// is read beside the input, and diagnostics name the input as given.
TEST_F(Generator, OutDirTakesTheUnit) {
  fs::create_directory(Path("work"));
  fs::create_directory(Path("build"));
  WriteBytes(Path("work/Sample.txt"), "TSample\n");
  WriteBytes(Path("work/Sample.const"), "const\r\n  cMax = 10;");

  // A folder that is not there (or no folder): exit 1 before anything is
  // read or written.
  for (const auto& [dir, why] : std::vector<std::pair<std::string, std::string>>{
           {"missing", "No such file or directory"}, {"work/Sample.txt", "Not a directory"}}) {
    RunResult r = Morvane({"-o", dir, "work/Sample.txt"});
    EXPECT_EQ(r.exit_code, 1) << dir;
    EXPECT_EQ(r.out, "") << dir;
    EXPECT_EQ(r.err, dir + ": cannot write the unit there: " + why + "\r\n");
  }
  EXPECT_EQ(Listing(), "Morvane build work");
  EXPECT_EQ(ListDir(Path("build")), "");

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-o", "build", "work/Sample.txt"},
        {"work/Sample.txt", "--out-dir=build/"},
        {"--out-dir", "build", "work/Sample.txt"}}) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    fs::remove(Path("build/Sample.pas"));
    RunResult r = Morvane(args);
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(ReadBytes(Path("build/Sample.pas")), Fixture("units/Sample_one_class_const.pas"));
    EXPECT_EQ(ListDir(Path("work")), "Sample.const Sample.txt");
  }
  // The unit's name and its file come from the same place.
  WriteBytes(Path("work/a.b.txt"), "TSample\n");
  EXPECT_EQ(Morvane({"-o", "build", "work/a.b.txt"}).exit_code, 0);
  EXPECT_EQ(ReadBytes(Path("build/a.b.pas")), OneClassUnit("a.b"));

  // --check compares the unit in the folder, and names the switches that
  // make it.
  EXPECT_EQ(Morvane({"--check", "-o", "build", "work/Sample.txt"}).exit_code, 0);
  WriteBytes(Path("build/Sample.pas"), "stale");
  RunResult stale = Morvane(
      {"--check", "--settings", "my settings.ini", "-o", "build", "--strict", "work/Sample.txt"});
  EXPECT_EQ(stale.exit_code, 1);
  EXPECT_EQ(stale.err,
            "build/Sample.pas: out of date: run Morvane --settings 'my settings.ini' "
            "--out-dir build work/Sample.txt to write it again\r\n");
  fs::remove(Path("build/Sample.pas"));
  EXPECT_EQ(
      Morvane({"--check", "-o", "build", "work/Sample.txt"}).err,
      "build/Sample.pas: missing: run Morvane --out-dir build work/Sample.txt to write it\r\n");

  // --strict: the warnings name the input as given; no unit in the folder.
  WriteBytes(Path("work/TF.txt"), "TF\n");
  RunResult strict = Morvane({"--strict", "-o", "build", "work/TF.txt"});
  EXPECT_EQ(strict.exit_code, 1);
  EXPECT_EQ(strict.err,
            "work/TF.txt:1: warning: class TF gives the variable name \"OF\", a reserved word: "
            "choose another class name\r\n"
            "work/TF.txt: warnings are errors with --strict: no unit written\r\n");
  EXPECT_EQ(ListDir(Path("build")), "a.b.pas");
}

// A definition or companion file in UTF-8 with more than ASCII gives a unit
// that starts with a UTF-8 byte order mark, which Free Pascal and Delphi
// read; Shift-JIS, or UTF-8 beside Shift-JIS, is copied as it is, unmarked.
// A companion's own mark is not copied into the middle of the unit.
TEST_F(Generator, UnitIsMarkedAsUtf8WhenItsTextIsUtf8) {
  const std::string bom = "\xEF\xBB\xBF", utf8 = "\xC5\x81\xC3\xB3" "d\xC5\xBA",
                    sjis = "\x93\xFA\x96\x7B";
  const struct {
    const char* FWhat;
    std::string FDefinition, FCompanion, FCopied;
    bool FMarked;
  } cases[] = {
      {"ASCII", "TSample\n", "const\r\n  c = 'x';", "const\r\n  c = 'x';\r\n", false},
      {"UTF-8 companion", "TSample\n", "const\r\n  c = '" + utf8 + "';",
       "const\r\n  c = '" + utf8 + "';\r\n", true},
      {"UTF-8 definition", "// " + utf8 + "\nTSample\n", "const\r\n  c = 'x';",
       "const\r\n  c = 'x';\r\n", true},
      {"companion with its own mark", "TSample\n", bom + "const\r\n  c = 'x';",
       "const\r\n  c = 'x';\r\n", true},
      {"Shift-JIS companion", "TSample\n", "const\r\n  c = '" + sjis + "';",
       "const\r\n  c = '" + sjis + "';\r\n", false},
      {"UTF-8 definition, Shift-JIS companion", "// " + utf8 + "\nTSample\n",
       "const\r\n  c = '" + sjis + "';", "const\r\n  c = '" + sjis + "';\r\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.FWhat);
    WriteBytes(Path("Sample.txt"), c.FDefinition);
    WriteBytes(Path("Sample.const"), c.FCompanion);
    RunResult r = Morvane({"Sample.txt"});
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(ReadBytes(Path("Sample.pas")),
              (c.FMarked ? bom : "") + OneClassUnit("Sample", c.FCopied));
  }
}

// --depfile FILE: one Make rule, the unit and what it is made of, written
// once the unit is.
TEST_F(Generator, DepfileNamesWhatTheUnitIsMadeOf) {
  for (const char* dir : {"work", "build", "deps"}) fs::create_directory(Path(dir));
  WriteBytes(Path("work/Sample.txt"), "TSample\n");
  WriteBytes(Path("work/Sample.const"), "const\r\n  cMax = 10;\r\n");
  const std::string beside = (fs::canonical(dir_.path()) / "Morvane.ini").string();

  RunResult r = Morvane({"--depfile", "deps/Sample.d", "-o", "build", "work/Sample.txt"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadBytes(Path("deps/Sample.d")),
            "build/Sample.pas: work/Sample.txt work/Sample.const " + beside +
                "\nwork/Sample.txt:\nwork/Sample.const:\n" + beside + ":\n");
  EXPECT_EQ(ListDir(Path("deps")), "Sample.d");

  // No companion; a settings file whose name Make and ninja would misread
  // unescaped.
  fs::remove(Path("work/Sample.const"));
  r = Morvane({"--depfile=deps/Sample.d", "--settings", "conf/my set#1$:.ini", "work/Sample.txt"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(ReadBytes(Path("deps/Sample.d")),
            "work/Sample.pas: work/Sample.txt conf/my\\ set\\#1$$\\:.ini\n"
            "work/Sample.txt:\nconf/my\\ set\\#1$$\\:.ini:\n");

  // No companion and the unit elsewhere: the input's folder is named too,
  // where a companion would appear, and the unit is no older than it.
  r = Morvane({"--depfile", "work/Sample.d", "-o", "build", "work/Sample.txt"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(ReadBytes(Path("work/Sample.d")),
            "build/Sample.pas: work/Sample.txt " + beside + " work\nwork/Sample.txt:\n" + beside +
                ":\nwork:\n");
  EXPECT_GE(fs::last_write_time(Path("build/Sample.pas")), fs::last_write_time(Path("work")));
  fs::remove(Path("work/Sample.d"));

  // Not with --check, nor when no unit is written.
  WriteBytes(Path("deps/Sample.d"), "earlier");
  EXPECT_EQ(Morvane({"--check", "--depfile", "deps/Sample.d", "work/Sample.txt"}).exit_code, 0);
  WriteBytes(Path("work/Sample.txt"), "TF\n");
  EXPECT_EQ(Morvane({"--strict", "--depfile", "deps/Sample.d", "work/Sample.txt"}).exit_code, 1);
  EXPECT_EQ(ReadBytes(Path("deps/Sample.d")), "earlier");

  // A dependency file that cannot be written fails the run before the unit
  // is.
  WriteBytes(Path("work/Sample.txt"), "TSample\n");
  fs::remove(Path("work/Sample.pas"));
  r = Morvane({"--depfile", "nowhere/Sample.d", "work/Sample.txt"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "nowhere/Sample.d: cannot write: No such file or directory\r\n");
  EXPECT_EQ(ListDir(Path("work")), "Sample.txt");
}

// A settings file (or dependency file) that is one of the run's own files,
// under any name, would be overwritten: refused before anything is written.
TEST_F(Generator, SettingsPathThatIsOneOfTheRunsFilesIsRefused) {
  fs::create_directory(Path("build"));
  WriteBytes(Path("D.txt"), "TSample\n");
  WriteBytes(Path("D.const"), "const\r\n");
  fs::create_symlink("D.txt", Path("link.ini"));
  fs::create_hard_link(Path("D.const"), Path("hard.ini"));
  const std::string listing = Listing();
  const struct {
    std::vector<std::string> FArgs;
    std::vector<std::string> FEnv;
    std::string FErr;
  } cases[] = {
      {{"--settings", "D.txt", "D.txt"},
       {},
       "D.txt: cannot be the settings file: it is the definition file"},
      {{"D.txt", "--settings", "./D.pas"},
       {},
       "./D.pas: cannot be the settings file: it is the unit"},
      {{"--settings", "build/D.pas", "-o", "build", "D.txt"},
       {},
       "build/D.pas: cannot be the settings file: it is the unit"},
      {{"D.txt"},
       {"MORVANE_SETTINGS=D.const"},
       "D.const: cannot be the settings file: it is the companion file"},
      {{"--settings", "link.ini", "D.txt"},
       {},
       "link.ini: cannot be the settings file: it is the definition file"},
      {{"--settings", "hard.ini", "D.txt"},
       {},
       "hard.ini: cannot be the settings file: it is the companion file"},
      {{"--depfile", "D.pas", "D.txt"}, {}, "D.pas: cannot be the dependency file: it is the unit"},
      {{"--depfile", "my.ini", "--settings", "my.ini", "D.txt"},
       {},
       "my.ini: cannot be the dependency file: it is the settings file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.FErr);
    RunResult r = Morvane(c.FArgs, kUtf8, c.FEnv);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.FErr + "\r\n");
    EXPECT_EQ(ReadBytes(Path("D.txt")), "TSample\n");
    EXPECT_EQ(ReadBytes(Path("D.const")), "const\r\n");
    EXPECT_EQ(Listing(), listing);
    EXPECT_EQ(ListDir(Path("build")), "");
  }
}

// /dev/stdin or /proc/self/fd/N of a file deleted while open leads to no
// name: saving there would make a file "part.ini (deleted)".
TEST_F(Generator, SettingsPathToADeletedFileIsRefused) {
  WriteBytes(Path("D.txt"), "TSample\n");
  for (const auto& [shell, path] : std::vector<std::pair<std::string, std::string>>{
           {"exec <part.ini", "/dev/stdin"}, {"exec 3<part.ini", "/proc/self/fd/3"}}) {
    WriteBytes(Path("part.ini"), "[Morvane]\r\nTab=2\r\n");
    RunResult r =
        test::Run("/bin/sh",
                  {"-c", shell + " && rm part.ini && exec ./Morvane --settings " + path + " D.txt"},
                  dir_.path().string(), {kUtf8, "MORVANE_SETTINGS"});
    EXPECT_EQ(r.exit_code, 1) << path;
    EXPECT_EQ(r.err, path +
                         ": cannot be the settings file: it leads to a file without a name "
                         "(deleted, or a pipe)\r\n");
    EXPECT_EQ(Listing(), "D.txt Morvane");
  }
}

// The folders on the way to a settings file named by --settings or
// MORVANE_SETTINGS are created when it is saved.
TEST_F(Generator, NamedSettingsFileGetsItsFolders) {
  WriteBytes(Path("D.txt"), "TSample\n");
  RunResult r = Morvane({"--settings", "conf/a/b/my.ini", "D.txt"});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(ReadBytes(Path("conf/a/b/my.ini")), Fixture("settings/first_run.ini"));
  const std::string home = Path("home/.config/morvane/Morvane.ini");
  r = Morvane({"D.txt"}, kUtf8, {"MORVANE_SETTINGS=" + home});
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(ReadBytes(home), Fixture("settings/first_run.ini"));
  // --check saves nothing, so it makes no folder either.
  EXPECT_EQ(Morvane({"--check", "--settings", "other/my.ini", "D.txt"}).exit_code, 0);
  EXPECT_EQ(Listing(), "D.pas D.txt Morvane conf home");
}

// The unit is committed before the settings are saved: settings that
// cannot be saved are reported (exit 1), but the unit is there.
class UnwritableSettings : public Generator {
 protected:
  void SetUp() override {
    Generator::SetUp();
    fs::create_directory(Path("work"));
    WriteBytes(Path("work/Sample.txt"), Fixture("defs/Sample.txt"));
  }
  void TearDown() override {
    // So that the folder can be removed, whatever failed.
    fs::permissions(dir_.path(), fs::perms::owner_all, fs::perm_options::add);
  }
  // Runs on work/Sample.txt: the unit is written, the settings error
  // reported with the system's `reason`.
  // The system's reason is `error`; in Japanese the message is the INI
  // class's own.
  void ExpectUnitAndSettingsError(int error, const char* locale = kUtf8) {
    RunResult r = Morvane({"work/Sample.txt"}, locale);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    const std::string ini = (fs::canonical(dir_.path()) / "Morvane.ini").string();
    const std::string reason = SystemReason(error, locale + 7);
    EXPECT_EQ(r.err, locale == kJapanese ? ini + " に書き込めません: " + reason + "\r\n"
                                         : ini + ": cannot write: " + reason + "\r\n");
    EXPECT_EQ(ReadBytes(Path("work/Sample.pas")), Fixture("units/Sample.pas"));
    EXPECT_EQ(ListDir(Path("work")), "Sample.pas Sample.txt");
  }
};

// The settings file is a link to a name under a regular file: nothing can
// be created there, not even by root.
TEST_F(UnwritableSettings, LinkUnderARegularFile) {
  WriteBytes(Path("blocker"), "a regular file\n");
  fs::create_symlink("blocker/Morvane.ini", Path("Morvane.ini"));
  ExpectUnitAndSettingsError(ENOTDIR);
  ExpectUnitAndSettingsError(ENOTDIR, kJapanese);
  EXPECT_EQ(ReadBytes(Path("blocker")), "a regular file\n");
  EXPECT_EQ(fs::read_symlink(Path("Morvane.ini")), "blocker/Morvane.ini");
  EXPECT_EQ(Listing(), "Morvane Morvane.ini blocker work");
}

TEST_F(UnwritableSettings, ReadOnlyFolderOfTheExecutable) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
  fs::permissions(dir_.path(), fs::perms::owner_write, fs::perm_options::remove);
  ExpectUnitAndSettingsError(EACCES);
  EXPECT_EQ(Listing(), "Morvane work");
}

TEST_F(Generator, CompanionFileAndUnitNames) {
  WriteBytes(Path("Sample.txt"), "TSample\n");
  WriteBytes(Path("Sample.const"), "const\r\n  cMax = 10;");  // no line end at the end
  EXPECT_EQ(Morvane({"Sample.txt"}).exit_code, 0);
  EXPECT_EQ(ReadBytes(Path("Sample.pas")), Fixture("units/Sample_one_class_const.pas"));

  // No extension: "defs" -> "defs.pas", companion "defs.const" (empty, it
  // still gives one empty line).
  WriteBytes(Path("defs"), "TSample\n");
  WriteBytes(Path("defs.const"), "");
  EXPECT_EQ(Morvane({"defs"}).exit_code, 0);
  EXPECT_EQ(ReadBytes(Path("defs.pas")), OneClassUnit("defs", "\r\n"));

  // The unit name is not checked; an input may be its own companion file.
  WriteBytes(Path("my defs.const"), "TSample\n");
  EXPECT_EQ(Morvane({"my defs.const"}).exit_code, 0);
  EXPECT_EQ(ReadBytes(Path("my defs.pas")), OneClassUnit("my defs", "TSample\r\n"));
  EXPECT_EQ(OneClassUnit("Sample"), Fixture("units/Sample_one_class.pas"));
}

TEST_F(Generator, EveryMalformedLineIsReportedInOneRun) {
  WriteBytes(Path("Sample.txt"), "TA\n Fa:string;1\n\tFb:string;2\n   Fc:string;3\n");
  RunResult r = Morvane({"Sample.txt"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "The source file holds data that cannot be read.\r\n");
  EXPECT_EQ(r.err,
            "Sample.txt:2: error: a field line must start with exactly 2 spaces\r\n"
            "Sample.txt:3: warning: the line starts with a tab, so it is read as a class header: "
            "indent field lines with 2 spaces\r\n"
            "Sample.txt:4: error: a field line must start with exactly 2 spaces\r\n");
  EXPECT_EQ(Listing(), "Morvane Morvane.ini Sample.txt");
  // In Japanese: the classic message, and the diagnostics' sentences
  // translated after their words for tools.
  RunResult japanese = Morvane({"Sample.txt"}, kJapanese);
  EXPECT_EQ(japanese.exit_code, 1);
  EXPECT_EQ(japanese.out, "不思議な対象データがある。\r\n");
  EXPECT_EQ(japanese.err,
            "Sample.txt:2: error: フィールド行はちょうど2個のスペースで始めてください\r\n"
            "Sample.txt:3: warning: 行がタブで始まっているため、クラス行として読まれます: "
            "フィールド行は2個のスペースでインデントしてください\r\n"
            "Sample.txt:4: error: フィールド行はちょうど2個のスペースで始めてください\r\n");
}

TEST_F(Generator, StrictMakesWarningsErrors) {
  const std::string warning =
      "Sample.txt:1: warning: class TF gives the variable name \"OF\", a reserved word: choose "
      "another class name\r\n";
  WriteBytes(Path("Sample.txt"), "TF\n");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--strict", "Sample.txt"}, {"Sample.txt", "--strict"}}) {
    RunResult r = Morvane(args);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, warning + "Sample.txt: warnings are errors with --strict: no unit written\r\n");
    EXPECT_EQ(Listing(), "Morvane Morvane.ini Sample.txt") << "no unit; the settings are saved";
  }
  RunResult r = Morvane({"Sample.txt"});
  EXPECT_EQ(r.exit_code, 0) << "without --strict a warning leaves the unit and the status alone";
  EXPECT_EQ(r.err, warning);
  EXPECT_EQ(Listing(), "Morvane Morvane.ini Sample.pas Sample.txt");
}

TEST_F(Generator, CheckComparesAndWritesNothing) {
  WriteBytes(Path("Sample.txt"), Fixture("defs/Sample.txt"));
  RunResult missing = Morvane({"--check", "Sample.txt"});
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_EQ(missing.err, "Sample.pas: missing: run Morvane Sample.txt to write it\r\n");
  EXPECT_EQ(Listing(), "Morvane Sample.txt") << "neither unit nor settings";

  WriteBytes(Path("Sample.pas"), Fixture("units/Sample.pas"));
  RunResult same = Morvane({"Sample.txt", "--check"});
  EXPECT_EQ(same.exit_code, 0);
  EXPECT_EQ(same.out, "");
  EXPECT_EQ(same.err, "");

  WriteBytes(Path("Sample.pas"), Fixture("units/Sample.pas") + " ");
  RunResult stale = Morvane({"--check", "Sample.txt"});
  EXPECT_EQ(stale.exit_code, 1);
  EXPECT_EQ(stale.err, "Sample.pas: out of date: run Morvane Sample.txt to write it again\r\n");
  EXPECT_EQ(ReadBytes(Path("Sample.pas")), Fixture("units/Sample.pas") + " ");
  EXPECT_EQ(Listing(), "Morvane Sample.pas Sample.txt");
}

TEST_F(Generator, MalformedDefinitionsKeepTheEarlierUnit) {
  WriteBytes(Path("Sample.pas"), "earlier output");
  const struct {
    const char* FText;
    const char* FErr;
  } cases[] = {
      {"TA\n  Fa:string;1\n   Fb:string;2\n",
       "Sample.txt:3: error: a field line must start with exactly 2 spaces\r\n"},
      {"  Fa:string;1\n", "Sample.txt:1: error: field line before the first class header\r\n"},
      {"TA\n  Fa string\n", "Sample.txt:2: error: no ':' in the field line\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.FErr);
    WriteBytes(Path("Sample.txt"), c.FText);
    RunResult r = Morvane({"Sample.txt"});
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "The source file holds data that cannot be read.\r\n");
    EXPECT_EQ(r.err, c.FErr);
    EXPECT_EQ(ReadBytes(Path("Sample.pas")), "earlier output");
    // The settings are saved all the same.
    EXPECT_EQ(ReadBytes(Path("Morvane.ini")), Fixture("settings/first_run.ini"));
    EXPECT_EQ(Listing(), "Morvane Morvane.ini Sample.pas Sample.txt");
  }
}

TEST_F(Generator, RunTimeErrorsChangeNoFile) {
  WriteBytes(Path("Sample.txt"), "TOption\n  Fzzz:boolean;abc\n");
  RunResult r = Morvane({"Sample.txt"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "Sample.txt:2: error: the initial value \"abc\" of boolean field Fzzz is not a whole "
                   "number, True or False: write 0 or 1\r\n");
  EXPECT_EQ(Listing(), "Morvane Sample.txt") << "no unit, no settings saved";

  // The output's place is taken by a folder.
  WriteBytes(Path("Sample.txt"), "TSample\n");
  fs::create_directory(Path("Sample.pas"));
  r = Morvane({"Sample.txt"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_EQ(r.err, "Sample.pas: cannot write: Is a directory\r\n");
  EXPECT_EQ(Listing(), "Morvane Sample.pas Sample.txt");
}

}  // namespace
}  // namespace morvane::test
