// Whole units, from definition file to text, against units worked out by
// hand; then the rules that decide single lines.
#include <gtest/gtest.h>

#include "Generate.h"
#include "Morvane_Error.h"
#include "Morvane_Run.h"
#include "TestSupport.h"

namespace morvane::test {

Generated Generate(const std::string& definitions, const TOption& settings,
                   const std::string& input) {
  ApplySettings(settings);
  TTyperList list;
  Generated result;
  result.ok = list.ReadDefinitionsText(definitions) && !list.Diagnostics().HasErrors();
  if (!result.ok) return result;
  TStringSink sink;
  TWritePas writer(sink);
  TWriterScope scope(writer);
  WriteUnit(list, input, settings.GetUseUnit());
  result.unit = sink.Text();
  return result;
}

namespace {

TEST(WholeUnit, HelpSampleWithDefaultSettings) {
  Generated g = Generate(Fixture("defs/Sample.txt"));
  ASSERT_TRUE(g.ok);
  EXPECT_EQ(g.unit, Fixture("units/Sample.pas"));
}

TEST(WholeUnit, OneClassWithoutFields) {
  Generated g = Generate("TSample");
  ASSERT_TRUE(g.ok);
  EXPECT_EQ(g.unit, Fixture("units/Sample_one_class.pas"));
}

TEST(WholeUnit, DemoDataClasses) {
  TOption settings;
  settings.SetSelfUseUnit("myobj");
  Generated g = Generate(Fixture("defs/MorvaneTest_Ini.txt"), settings, "MorvaneTest_Ini.txt");
  ASSERT_TRUE(g.ok);
  EXPECT_EQ(g.unit, Fixture("units/MorvaneTest_Ini.pas"));
}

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

// Lines of a unit, for the rules that decide one line.
bool HasLine(const std::string& unit, const std::string& line) {
  return unit.find("\r\n" + line + "\r\n") != std::string::npos;
}

TEST(Emission, InitialValuesByTypeWord) {
  Generated g = Generate(
      "TA\n"
      "  Fi:integer;12x\n"    // integers are copied as written
      "  Fb0:boolean;0\n"
      "  Fb2:boolean;2\n"
      "  Fbm:boolean;-1\n"
      "  Fbh:boolean; $0\n"
      "  FI:Integer;5\n"      // type words in any letter case
      "  Fd:double;-1.5e3\n"  // every number type is copied as written
      "  Fbt:Boolean;TRUE\n"
      "  Fs:string;\n"
      "  Fq:string;it's\n"    // apostrophes are not doubled
      "  FFileName:string;\n"
      "  FSection:char;\n"
      "  FFileName:string;x\n");
  ASSERT_TRUE(g.ok);
  for (const char* line : {
           "  Fi := 12x;", "  Fb0 := False;", "  Fb2 := True;", "  Fbm := True;",
           "  Fbh := False;", "  FI := 5;", "  Fd := -1.5e3;", "  Fbt := True;", "  Fs := '';", "  Fq := 'it's';",
           "  FFileName := ExpandFileName(ChangeFileExt(ParamStr(0),'.ini'));",
           "  FSection := ChangeFileExt(ExtractFileName(ParamStr(0)),'');", "  FFileName := 'x';"})
    EXPECT_TRUE(HasLine(g.unit, line)) << line;
}

TEST(Emission, ClassWithoutParentOrFields) {
  Generated g = Generate("\nX\nTB\n  Fa:s;1\n");
  ASSERT_TRUE(g.ok);
  EXPECT_TRUE(HasLine(g.unit, "   = class"));
  EXPECT_TRUE(HasLine(g.unit, "  O:;"));
  EXPECT_TRUE(HasLine(g.unit, "  O:X;"));
  EXPECT_TRUE(HasLine(g.unit, "      procedure Initial;virtual;"));
  EXPECT_FALSE(HasLine(g.unit, "  Inherited Create;"));
  EXPECT_TRUE(HasLine(g.unit, "  Inherited Destroy;"));
  EXPECT_EQ(g.unit.find("iniRead"), std::string::npos) << "no INI class, no INI methods";
}

TEST(Emission, TwoIniClassesShareOneBodyPerMethod) {
  Generated g = Generate("TA\n  Fa:s;1\nTIniter(TA)\nTIniter(TA)\n");
  ASSERT_TRUE(g.ok);
  const std::string heads =
      "\r\nprocedure TIniter.iniRead;\r\nprocedure TIniter.iniRead;\r\nvar\r\n";
  EXPECT_NE(g.unit.find(heads), std::string::npos);
  EXPECT_NE(g.unit.find("\r\nprocedure TIniter.iniWrite;\r\nprocedure TIniter.iniWrite;\r\nvar\r\n"),
            std::string::npos);
  EXPECT_TRUE(HasLine(g.unit, "  Inherited SetSelfa(IniFile.Reads(FSection,'a','1'));"));
}

TEST(Emission, FieldsRepeatedBeforeTheIniClassAreEachPersisted) {
  Generated g = Generate("TA\n  Fk:string;1\nTB(TA)\n  Fk:string;2\nTIniter(TB)\n");
  ASSERT_TRUE(g.ok);
  const std::string reads =
      "  Inherited SetSelfk(IniFile.Readstring(FSection,'k','1'));\r\n"
      "  Inherited SetSelfk(IniFile.Readstring(FSection,'k','2'));\r\n";
  EXPECT_NE(g.unit.find(reads), std::string::npos);
}

TEST(Emission, TabZeroIndentsNothing) {
  TOption settings;
  settings.SetSelfTab(0);
  Generated g = Generate("TSample", settings);
  ASSERT_TRUE(g.ok);
  EXPECT_EQ(g.unit,
            "unit Sample;\r\ninterface\r\nuses\r\nSysUtils,\r\nMorvane_common,\r\nIniFiles;\r\n"
            "type\r\nTSample = class\r\nprivate\r\nprotected\r\npublished\r\npublic\r\nend;\r\n"
            "var\r\nOSample:TSample;\r\n\r\nimplementation\r\nend.\r\n");
}

TEST(Emission, BadBooleanStopsBeforeAnyText) {
  for (const char* text : {"TA\n  Fz:boolean;\n", "TA\n  Fz:boolean;1 \n",
                           "TA\n  Fz:boolean;2147483648\n", "TA\n  Fz:boolean;yes\n"})
    EXPECT_FALSE(Generate(text).ok) << text;
}

}  // namespace
}  // namespace morvane::test
