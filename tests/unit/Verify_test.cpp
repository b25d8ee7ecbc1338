// --verify's part that needs no compiler: the compiler's output read, and
// its errors mapped through the writer's line map to the definition and
// companion files (tests/pascal/verify_cases.sh runs the compiler).
#include "Morvane_Verify.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Morvane_Platform.h"
#include "Morvane_TextSink.h"
#include "Generate.h"
#include "Morvane_TyperList.h"
#include "Morvane_ini.h"

namespace morvane {
namespace {

TEST(CompilerErrors, AreReadWithTheirPlaces) {
  const auto errors = ParseCompilerErrors(
      "Free Pascal Compiler version 3.2.2\nCompiling /tmp/x/defs.pas\n"
      "defs.pas(12,9) Error: Identifier not found \"MaxWidth\"\r\n"
      "defs.pas(30) Fatal: There were 1 errors compiling module, stopping\n"
      "Fatal: Can't find unit Foo\nFatal: Compilation aborted\n"
      "Error: /usr/bin/ppcx64 returned an error exitcode\n");
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].FFile, "defs.pas");
  EXPECT_EQ(errors[0].FLine, 12u);
  EXPECT_EQ(errors[0].FColumn, 9u);
  EXPECT_EQ(errors[0].FText, "Identifier not found \"MaxWidth\"");
  EXPECT_EQ(errors[1].FLine, 0u);
  EXPECT_EQ(errors[1].FText, "Can't find unit Foo");
}

TEST(CompilerErrors, PointAtTheLinesThatMadeTheUnitLines) {
  TOption settings;
  ApplySettings(settings);
  TChecked list;
  ASSERT_TRUE(test::ReadText(list, "TA\n  Fa:integer;1\n  Fb:integer;Foo\n"));
  TStringSink sink;
  TLineMap map;
  WriteUnit(sink, list.List(), "defs", "Morvane_common", list.Companion(), &map);
  const std::string unit = sink.Text();
  // The unit lines of Fb's initialisation and of the class's frame.
  size_t valueLine = 0, line = 1, classLine = 0, usesLine = 0;
  for (size_t at = 0; at < unit.size(); ++at) {
    if (unit.compare(at, 10, "  Fb := Fo") == 0) valueLine = line;
    if (unit.compare(at, 16, "procedure TA.Ini") == 0 && !classLine) classLine = line;
    if (unit.compare(at, 4, "uses") == 0) usesLine = line;
    if (unit[at] == '\n') ++line;
  }
  ASSERT_GT(valueLine, 0u);
  const std::vector<TCompilerError> errors = {
      {"defs.pas", valueLine, 9, "Identifier not found \"Foo\""},
      {"defs.pas", classLine, 1, "some error"},
      {"defs.pas", usesLine, 1, "Can't find unit"},
      {"Morvane_common.pas", 7, 1, "elsewhere"}};
  EXPECT_EQ(MapCompilerErrors(errors, unit, map, "defs.txt", "defs.pas"),
            "defs.txt:3: error: Identifier not found \"Foo\" (defs.pas:" +
                std::to_string(valueLine) + ":9)\r\n" +
                "defs.txt:1: error: some error (defs.pas:" + std::to_string(classLine) + ":1)\r\n" +
                "defs.pas:" + std::to_string(usesLine) + ": error: Can't find unit\r\n" +
                "Morvane_common.pas:7: error: elsewhere\r\n");
}

// Warnings are read too; the failures of tools and of the system are told
// from the refusals of a line, though the compiler puts both at a line.
TEST(CompilerErrors, WarningsAndToolFailuresAreToldApart) {
  const auto warning = ParseCompilerLine(
      "defs.pas(64,12) Warning: range check error while evaluating constants (300 must be "
      "between 0 and 255)\r");
  ASSERT_TRUE(warning);
  EXPECT_EQ(warning->FLevel, TCompilerLevel::Warning);
  EXPECT_EQ(warning->FLine, 64u);
  EXPECT_FALSE(ParseCompilerLine("Compiling defs.pas"));
  // A line number too long to be one is no place (and no overflow).
  EXPECT_FALSE(ParseCompilerLine("defs.pas(99999999999999999999) Error: x"));
  for (const char* failure :
       {"Error while assembling exitcode 1", "Can't create object file: defs.o (error code: 28)",
        "I/O error: Disk Full", "Compilation raised exception internally"})
    EXPECT_TRUE(IsToolFailure(failure)) << failure;
  EXPECT_FALSE(IsToolFailure("Identifier not found \"x\""));
  EXPECT_TRUE(IsCompilerSummary(*ParseCompilerLine("x.pas(9) Fatal: There were 1 errors compiling module, stopping")));
}

// Where a companion leaves a comment or condition open (the compiler only
// sees the end of the unit).
TEST(CompanionLeftOpen, IsFoundAtItsLine) {
  struct TRow {
    const char* FText;
    size_t FLine;
  };
  const TRow rows[] = {
      {"const\n  A = 1;\n", 0},
      {"const\n  A = 1; { note }\n  (* more *)\n", 0},
      {"const\n  A = 1;\n  { open\n  B = 2;\n", 3},
      {"const\n  (* a *) A = 1;\r\n  (* open }\n", 3},
      {"const\r  A = '{';\r  // {\r  B = 1; {\r", 4},
      {"{$IFDEF X}\n{$ELSE}\n{$ENDIF}\n{$IFNDEF Y}\n{$IF Z}\n{$ENDIF}\n", 4},
      {"{$ifdef X}\n{ $ENDIF is no directive }\n", 1},
      {"{$IFDEF X}\n{ open\n", 2},
      {"{$IF X}{$IFEND}(*$IFDEF Y*)\n", 1},
  };
  for (const TRow& row : rows) EXPECT_EQ(LineLeftOpen(row.FText), row.FLine) << row.FText;
}

// The unit line (its name is the file's) and the end of a unit after an
// open companion go to their causes; every place and text is escaped.
TEST(CompilerErrors, LinesOfNoDefinitionGoToTheirCauses) {
  TOption settings;
  ApplySettings(settings);
  TChecked list;
  ASSERT_TRUE(test::ReadText(list, "TA\n  Fa:integer;1\n"));
  TStringSink sink;
  TLineMap map;
  WriteUnit(sink, list.List(), "File", "Morvane_common", list.Companion(), &map);
  // The companion's lines, as if one had been copied after the types.
  const std::string unit = sink.Text();
  size_t lines = 0;
  for (char c : unit) lines += c == '\n';
  map.Mark(unit.find("implementation"), {TSourceFile::Companion, 7});
  map.Mark(unit.find("implementation") + 1, {TSourceFile::None, 0});
  const TErrorPlaces places(unit, map, "d\x1b.txt", "d\x1b.pas", 3);
  EXPECT_EQ(places.Line({"d\x1b.pas", 1, 6, "Syntax error \x1b[2J", TCompilerLevel::Error}),
            "d\\x1b.txt:1: error: Syntax error \\x1b[2J (d\\x1b.pas:1:6)\r\n");
  EXPECT_EQ(places.Line({"d\x1b.pas", lines + 1, 0, "Unexpected end of file", TCompilerLevel::Error}),
            "d\\x1b.const:3: error: Unexpected end of file (d\\x1b.pas:" + std::to_string(lines + 1) +
                ")\r\n");
  EXPECT_EQ(places.Line({"", 0, 0, "Can't find unit", TCompilerLevel::Error}),
            "d\\x1b.pas: error: Can't find unit\r\n");
}

// The output of a program is cut into lines of bounded length, whatever it
// prints.
TEST(LineCutter, BoundsEveryLine) {
  std::vector<std::string> lines;
  const std::function<void(std::string_view)> take = [&](std::string_view l) {
    lines.emplace_back(l);
  };
  platform::TLineCutter cutter(take);
  const std::string longLine(platform::kLongestLine * 3, 'x');
  cutter.Add("a\nb", 3);
  cutter.Add("c\n", 2);
  cutter.Add(longLine.data(), longLine.size());
  cutter.Add("\nend", 4);
  cutter.End();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "a");
  EXPECT_EQ(lines[1], "bc");
  EXPECT_EQ(lines[2], std::string(platform::kLongestLine, 'x'));
  EXPECT_EQ(lines[3], "end");
}

TEST(LineMap, KeepsOneMarkPerChangeOfSource) {
  TLineMap map;
  map.Mark(0, {TSourceFile::Definitions, 1});
  map.Mark(10, {TSourceFile::Definitions, 1});  // the same source: no mark
  map.Mark(20, {TSourceFile::Companion, 3});
  map.Mark(20, {TSourceFile::Definitions, 2});  // at the same byte: replaced
  EXPECT_EQ(map.Size(), 2u);
  EXPECT_EQ(map.At(15).FLine, 1u);
  EXPECT_EQ(map.At(25).FFile, TSourceFile::Definitions);
  EXPECT_EQ(map.At(25).FLine, 2u);
}

}  // namespace
}  // namespace morvane
