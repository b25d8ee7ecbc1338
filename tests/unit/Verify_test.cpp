// --verify's part that needs no compiler: the compiler's output read, and
// its errors mapped through the writer's line map to the definition and
// companion files (tests/pascal/verify_cases.sh runs the compiler).
#include "Morvane_Verify.h"

#include <gtest/gtest.h>

#include <string>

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
