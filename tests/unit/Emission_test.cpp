// Whole units, from definition file to text, against units worked out by
// hand; then the rules that decide single lines, each on its block.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "Generate.h"
#include "Morvane_Error.h"
#include "Morvane_Run.h"
#include "TestSupport.h"

namespace morvane::test {

namespace {

// The Sample definitions with a default TOption must equal the hand-written unit byte for byte.
// ASSERT_TRUE stops the test when generation fails, so only the failure is reported and no text
// mismatch is added to it.
TEST(WholeUnit, HelpSampleWithDefaultSettings) {
  Generated g = Generate(Fixture("defs/Sample.txt"));
  ASSERT_TRUE(g.ok);
  EXPECT_EQ(g.unit, Fixture("units/Sample.pas"));
}

TEST(WholeUnit, OneClassWithoutFields) {
  // A single class name, with no fields and no line end, is enough for Generate to make a whole
  // unit.
  Generated g = Generate("TSample");
  ASSERT_TRUE(g.ok);
  EXPECT_EQ(g.unit, Fixture("units/Sample_one_class.pas"));
}

TEST(WholeUnit, DemoDataClasses) {
  TOption settings;
  // Only the used unit differs from the defaults here, and the definitions' file name is passed as
  // the third argument.
  settings.SetSelfUseUnit("myobj");
  Generated g = Generate(Fixture("defs/MorvaneTest_Ini.txt"), settings, "MorvaneTest_Ini.txt");
  ASSERT_TRUE(g.ok);
  EXPECT_EQ(g.unit, Fixture("units/MorvaneTest_Ini.pas"));
}

// The expected unit was worked out with every one of these names and the indent of 4 in force, so
// a setting the generator ignores shows up as a difference somewhere in the unit. The list
// includes an empty used unit and a path with a directory part.
TEST(WholeUnit, EverySettingThatNamesSomethingIsFollowed) {
  TOption settings;
  settings.SetSelfTab(4);
  settings.SetSelfUseUnit("");
  settings.SetSelfcSelf("Own");
  settings.SetSelfcInitial("Init");
  settings.SetSelfcIniRead("Load");
  settings.SetSelfcIniWrite("Save");
  settings.SetSelfcSection("FPart");
  settings.SetSelfcFileName("FPath");
  Generated g = Generate(Fixture("defs/Sample_tab4.txt"), settings, "dir/Sample_tab4.txt");
  ASSERT_TRUE(g.ok);
  EXPECT_EQ(g.unit, Fixture("units/Sample_custom.pas"));
}

// The rules that decide single lines, each shown on the whole block of lines
// it decides: from the first line that is exactly `FFirst` through the next
// line that is exactly `FLast`.
struct TBlockCase {
  // Names the case. PrintTo prints it, and TestName makes the parameter's test name from it.
  const char* FWhat;
  // The definition text given to Generate, with no file name.
  std::string FDefinitions;
  // Both must match whole lines exactly. FLast is searched from FFirst itself onward, so a case
  // whose two lines are equal gets a one-line block. An empty FLast ends the block at the first
  // empty line.
  std::string FFirst, FLast;
  std::vector<std::string> FBlock;        // the block's lines, without line ends
  void (*FSettings)(TOption&) = nullptr;  // nullptr: the defaults
};

// GoogleTest calls PrintTo to show a parameter in failure messages. Printing only FWhat keeps the
// long definitions and block out of those messages.
void PrintTo(const TBlockCase& c, std::ostream* os) { *os << c.FWhat; }

// The lines, each ended by CR LF.
std::string CrLf(const std::vector<std::string>& lines) {
  std::string text;
  // Every line gets CR LF, the last one too. So an empty list gives "" and {"x"} gives "x\r\n".
  for (const std::string& line : lines) text.append(line).append("\r\n");
  return text;
}

// The block of `unit` from its first line `first` through the next line
// `last`; a note saying which line is missing when there is none.
std::string Block(const std::string& unit, const std::string& first, const std::string& last) {
  std::vector<std::string> lines;
  // Only CR LF ends a line: "a\nb\r\n" is the one line "a\nb". A unit whose text does not end in
  // CR LF yields a note instead of a block. No note ends in CR LF, so a note never equals a
  // non-empty expected block.
  for (size_t at = 0; at < unit.size();) {
    const size_t end = unit.find("\r\n", at);
    if (end == std::string::npos) return "(no line end after the last line)";
    lines.push_back(unit.substr(at, end - at));
    at = end + 2;
  }
  // Only the first line equal to `first` counts; later copies of it are never reached.
  const auto from = std::find(lines.begin(), lines.end(), first);
  if (from == lines.end()) return "(no line \"" + first + "\")";
  const auto to = std::find(from, lines.end(), last);
  if (to == lines.end()) return "(no line \"" + last + "\" after \"" + first + "\")";
  // The range runs through `to` inclusive. Its lines are re-ended with CR LF, so the result
  // compares directly with CrLf of the expected lines.
  return CrLf({from, to + 1});
}

// Indent width 0, used only by the "Tab 0 indents nothing" case.
void Tab0(TOption& settings) { settings.SetSelfTab(0); }

class EmittedBlock : public ::testing::TestWithParam<TBlockCase> {};

TEST_P(EmittedBlock, IsExactly) {
  const TBlockCase& c = GetParam();
  TOption settings;
  // A null FSettings leaves the default TOption.
  if (c.FSettings) c.FSettings(settings);
  Generated g = Generate(c.FDefinitions, settings);
  ASSERT_TRUE(g.ok);
  // Comparing one block rather than the whole unit keeps each case to the lines its rule decides.
  EXPECT_EQ(Block(g.unit, c.FFirst, c.FLast), CrLf(c.FBlock));
}

// The first case below expects this: booleans 0 and " $0" become False, while 2, -1 and TRUE
// become True. Strings are quoted, so "" gives '' and "x" gives 'x'. FFileName and FSection with
// empty values get the expressions derived from ParamStr(0). Both FFileName lines are kept, in
// order.
const char* const kTypeWords =
    "TA\n"
    "  Fi:integer;12x\n"  // integers are copied as written
    "  Fb0:boolean;0\n"
    "  Fb2:boolean;2\n"
    "  Fbm:boolean;-1\n"
    "  Fbh:boolean; $0\n"
    "  FI:Integer;5\n"  // type words in any letter case
    "  Fd:double;-1.5e3\n"  // every number type is copied as written
    "  Fbt:Boolean;TRUE\n"
    "  Fs:string;\n"
    "  Fq:string;it's\n"  // apostrophes are not doubled
    "  FFileName:string;\n"
    "  FSection:char;\n"
    "  FFileName:string;x\n";

// A nameless class, a class without parent or fields, a class with fields
// but no parent; no INI class.
// (The empty first line makes nothing.)
const char* const kNoParents = "\nX\nTB\n  Fa:s;1\n";

// Each case gets its test name from TestName applied to FWhat. In the INI cases, two TIniter lines
// give each method header twice over one body, and the field Fk repeated through TA and TB gives
// one read and one write line per declaration, each read with its own default.
INSTANTIATE_TEST_SUITE_P(
    Emission, EmittedBlock,
    ::testing::Values(
        TBlockCase{"initial values by type word", kTypeWords, "procedure TA.InitialSelf;", "end;",
                   {"procedure TA.InitialSelf;", "begin", "  Fi := 12x;", "  Fb0 := False;",
                    "  Fb2 := True;", "  Fbm := True;", "  Fbh := False;", "  FI := 5;",
                    "  Fd := -1.5e3;", "  Fbt := True;",
                    "  Fs := '';", "  Fq := 'it's';",
                    "  FFileName := ExpandFileName(ChangeFileExt(ParamStr(0),'.ini'));",
                    "  FSection := ChangeFileExt(ExtractFileName(ParamStr(0)),'');",
                    "  FFileName := 'x';", "end;"}},
        TBlockCase{"classes without fields declare nothing", kNoParents, "type", "  TB = class",
                   {"type", "  X = class", "    private", "    protected",
                    "    published", "    public", "  end;", "  TB = class"}},
        TBlockCase{"a class without parent has a virtual Initial", kNoParents, "  TB = class",
                   "  end;",
                   {"  TB = class", "    private", "      Fa:s;", "    protected", "    published",
                    "    public", "      procedure InitialSelf;", "      procedure InitialSuper;",
                    "      procedure Initial;virtual;", "      procedure SetAllSelf(a:s);",
                    "      procedure SetSelfa(a:s);", "      procedure Seta(a:s);virtual;",
                    "      function GetSelfa:s;", "      function Geta:s;virtual;", "",
                    "      constructor Create;", "      destructor Destroy;override;", "  end;"}},
        TBlockCase{"every class has its variable", kNoParents, "var", "",
                   {"var", "  O:X;", "  OB:TB;", ""}},
        TBlockCase{"no parent, no INI class: implementation", kNoParents,
                   "implementation", "end.",
                   {"implementation", "", "procedure TB.InitialSelf;", "begin", "  Fa := '1';",
                    "end;", "procedure TB.InitialSuper;", "begin", "end;", "procedure TB.Initial;",
                    "begin", "  InitialSelf;", "  InitialSuper;", "end;",
                    "procedure TB.SetAllSelf(a:s);", "begin", "  SetSelfa(a);", "end;",
                    "procedure TB.SetSelfa(a:s);", "begin", "  Fa := a;", "end;",
                    "procedure TB.Seta(a:s);", "begin", "  SetSelfa(a);", "end;",
                    "function TB.GetSelfa:s;", "begin", "  Result := Fa;", "end;",
                    "function TB.Geta:s;", "begin", "  Result := GetSelfa;", "end;", "",
                    "constructor TB.Create;", "begin", "  InitialSelf;", "  InitialSuper;", "end;",
                    "destructor TB.Destroy;", "begin", "  Inherited Destroy;", "end;", "end."}},
        TBlockCase{"two INI classes share one body per method",
                   "TA\n  Fa:s;1\nTIniter(TA)\nTIniter(TA)\n", "procedure TIniter.iniRead;", "end.",
                   {"procedure TIniter.iniRead;", "procedure TIniter.iniRead;", "var",
                    "  IniFile:TIniFileMine;", "begin",
                    "  IniFile := TIniFileMine.Create(FFileName);", "",
                    "  Inherited SetSelfa(IniFile.Reads(FSection,'a','1'));", "",
                    "  IniFile.Free;", "end;", "procedure TIniter.iniWrite;",
                    "procedure TIniter.iniWrite;", "var", "  IniFile:TIniFileMine;", "begin",
                    "  IniFile := TIniFileMine.Create(FFileName);", "",
                    "  IniFile.CheckWrites(FSection,'a',Fa);", "", "  IniFile.Free;", "end;",
                    "end."}},
        TBlockCase{"repeated fields are each persisted",
                   "TA\n  Fk:string;1\nTB(TA)\n  Fk:string;2\nTIniter(TB)\n",
                   "procedure TIniter.iniRead;", "end.",
                   {"procedure TIniter.iniRead;", "var", "  IniFile:TIniFileMine;", "begin",
                    "  IniFile := TIniFileMine.Create(FFileName);", "",
                    "  Inherited SetSelfk(IniFile.Readstring(FSection,'k','1'));",
                    "  Inherited SetSelfk(IniFile.Readstring(FSection,'k','2'));", "",
                    "  IniFile.Free;", "end;", "procedure TIniter.iniWrite;", "var",
                    "  IniFile:TIniFileMine;", "begin",
                    "  IniFile := TIniFileMine.Create(FFileName);", "",
                    "  IniFile.CheckWritestring(FSection,'k',Fk);",
                    "  IniFile.CheckWritestring(FSection,'k',Fk);", "", "  IniFile.Free;",
                    "end;", "end."}},
        TBlockCase{"Tab 0 indents nothing", "TSample", "unit Sample;", "end.",
                   {"unit Sample;", "{$IFDEF FPC}{$MODE DELPHI}{$ENDIF}", "interface", "uses",
                    "SysUtils,", "Morvane_common,",
                    "IniFiles;", "type", "TSample = class", "private", "protected", "published",
                    "public", "end;", "var", "OSample:TSample;", "", "implementation", "end."},
                   Tab0}),
    [](const ::testing::TestParamInfo<TBlockCase>& info) { return TestName(info.param.FWhat); });

// Each text must fail on its own, and the streamed text names the failing one. The texts are an
// empty boolean value, one with a trailing space, a word, and 2147483648, one past the largest
// 32-bit signed integer, while -1 and 2 in kTypeWords are accepted.
TEST(Emission, BadBooleanStopsBeforeAnyText) {
  for (const char* text : {"TA\n  Fz:boolean;\n", "TA\n  Fz:boolean;1 \n",
                           "TA\n  Fz:boolean;2147483648\n", "TA\n  Fz:boolean;yes\n"})
    EXPECT_FALSE(Generate(text).ok) << text;
}

}  // namespace
}  // namespace morvane::test
