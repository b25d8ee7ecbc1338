// The companion file's light scan: the names it declares and the mistakes
// that keep the unit from compiling (proof_cases.txt has the compiler judge
// them in whole units).
#include "Morvane_Companion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvane {
namespace {

std::vector<std::string> Names(const TCompanionScan& scan) {
  std::vector<std::string> names;
  for (const TCompanionName& n : scan.FNames) names.emplace_back(n.FName);
  return names;
}

TEST(CompanionScan, FindsTheNamesOfTheUnitsLevel) {
  const TCompanionScan scan = ScanCompanion(
      "Loose: Integer;\n"
      "const\n  A = 1; B: Integer = 2;\n  S = 'x;y'; { C = 3; }\n"
      "type\n  TE = (eOne, eTwo);\n  TS = set of (sA, sB);\n  TR = record x, y: Integer; end;\n"
      "  TC = class(TObject)\n    FInner: Integer;\n  end;\n"
      "var\n  V1, V2: Double;\n  P: procedure(q: Integer);\n"
      "function Ext: Integer; external 'c';\n");
  EXPECT_EQ(Names(scan), (std::vector<std::string>{"Loose", "A", "B", "S", "TE", "eOne", "eTwo",
                                                   "TS", "sA", "sB", "TR", "TC", "V1", "V2", "P", "Ext"}));
  EXPECT_TRUE(scan.FFaults.empty());
  EXPECT_TRUE(scan.FDeclarationFaults.empty());
}

TEST(CompanionScan, FindsTheMistakesWithTheirLines) {
  const TCompanionScan scan = ScanCompanion(
      "const\n  A = 1\n  B = 2;\n  C: Integer;\nvar\n  D = 4;\n"
      "procedure NoBody;\ntype\n  TK = class\n    procedure M;\n  end;\nconst\n  A = 5;\n");
  std::vector<std::pair<size_t, TDiag>> faults;
  for (const TFinding& f : scan.FDeclarationFaults) faults.emplace_back(f.Line(), f.Kind());
  EXPECT_EQ(faults, (std::vector<std::pair<size_t, TDiag>>{
                        {2, TDiag::CompanionNoSemicolon},
                        {4, TDiag::CompanionTypedNoValue},
                        {6, TDiag::CompanionVariableEquals},
                        {7, TDiag::CompanionRoutineNoBody},
                        {10, TDiag::CompanionMethodNoBody},
                        {13, TDiag::CompanionTwice}}));
  EXPECT_TRUE(scan.FFaults.empty());
}

using TFaultList = std::vector<std::pair<size_t, TDiag>>;

TFaultList List(const std::vector<TFinding>& findings) {
  TFaultList faults;
  for (const TFinding& f : findings) faults.emplace_back(f.Line(), f.Kind());
  return faults;
}

// What stands whatever the compiler directives say, then the mistakes of
// the declarations.
TFaultList Faults(std::string_view text) {
  const TCompanionScan scan = ScanCompanion(text);
  TFaultList faults = List(scan.FFaults);
  const TFaultList declarations = List(scan.FDeclarationFaults);
  faults.insert(faults.end(), declarations.begin(), declarations.end());
  return faults;
}

// Forms that the compiler takes and that a scan of tokens can misread.
TEST(CompanionScan, TakesWhatTheCompilerTakes) {
  const char* const kTexts[] = {
      "\xEF\xBB\xBF" "const\n  A = 1;\n",                       // a byte order mark
      "type\n  TC = type LongWord;\n  TP = procedure(x: Integer); cdecl;\n",
      "function F(x: Integer): Integer cdecl; external 'c';\n",   // no ";" before external
      "const\n  R = 1.5e-3;\n  H = $FF;\n  O = &17;\n  C = #13#10'x'#$41;\n  S = 'ö \\\"?';\n",
      "var\n  &Type: Integer;\n  X: Integer; cvar; external;\n",
      "type\n  TN = class;\n  PR = ^TR;\n  TR = record\n    A,\n    B: Integer\n  end;\n"
      "  TN = class(TObject)\n  private\n    FA: Integer;\n  end;\n",
  };
  for (const char* text : kTexts) EXPECT_EQ(Faults(text), TFaultList{}) << text;
  // Conditions that close: a note only (one in a comment is none).
  const TFaultList note{{1, TDiag::CompanionConditionNote}};
  EXPECT_EQ(Faults("{$IFDEF UNIX}\nconst\n  A = 1;\n{$ELSE}\nconst\n  B = 2;\n{$ENDIF}\n"
                   "// {$IFDEF X}\n(* {$ENDIF} *)\n"),
            note);
}

TEST(CompanionScan, FindsWhatTheCompilerRefuses) {
  const struct {
    const char* FText;
    TFaultList FFaults;
  } kCases[] = {
      {"const\nvar\n  X: Integer;\ntype\n", {{1, TDiag::CompanionEmptySection}, {4, TDiag::CompanionEmptySection}}},
      {"const\n  X = 5;;\n", {{2, TDiag::CompanionNameExpected}}},
      {"var\n  A, : Integer;\n", {{2, TDiag::CompanionNameExpected}}},
      {"const\n  X := 5;\n", {{2, TDiag::CompanionEqualsExpected}}},
      {"const\n  S = 'a' 'b';\n  N = (1));\n", {{2, TDiag::CompanionOperatorExpected}, {3, TDiag::CompanionOperatorExpected}}},
      {"const\n  A = 1_000;\n  B = 0x1;\n  C = #$G;\n  D = 1e;\n  E = %101;\n",
       {{2, TDiag::CompanionBadLiteral}, {3, TDiag::CompanionBadLiteral}, {4, TDiag::CompanionBadLiteral},
        {5, TDiag::CompanionBadLiteral}, {6, TDiag::CompanionBadLiteral}}},
      // Characters the compiler refuses outside strings and comments, the
      // first of each line.
      {"const\n  S = \"x\";\n  Gr\xC3\xB6\xC3\x9F" "e = 5;\n  Q = 1 ? 2;\n",
       {{2, TDiag::CompanionIllegalCharacter}, {3, TDiag::CompanionIllegalCharacter}, {4, TDiag::CompanionIllegalCharacter}}},
      // What may be declared once: one name a constant or type, one
      // variable with a value, a name of any kind (a class declared ahead
      // aside), routines of one name each saying overload.
      {"const\n  A, B = 1;\nvar\n  C, D: Integer = 0;\n", {{2, TDiag::CompanionOneName}, {4, TDiag::CompanionOneInitialised}}},
      {"type\n  TP = 0..9;\n  TQ = class;\n  TQ = class end;\nconst\n  TP = 1;\n  TQ = 2;\n",
       {{6, TDiag::CompanionTwice}, {7, TDiag::CompanionTwice}}},
      {"function F: Integer; overload; external 'c';\nfunction F(x: Integer): Integer; overload; external 'c';\n"
       "procedure G; external 'c';\nprocedure G(x: Integer); external 'c';\n",
       {{4, TDiag::CompanionOverload}}},
      // An interface's GUID as the compiler reads one (hex digits in either case).
      {"type\n  IA = interface\n    ['{6f2a3b10-8c4d-4e5f-9a1b-2c3d4e5f6a7b}']\n  end;\n"
       "  IB = interface\n    ['{6F2A3B10-8C4D-4E5F-9A1B-2C3D4E5F6A7}']\n  end;\n",
       {{6, TDiag::CompanionBadGuid}}},
      // A sign missing after a name, "of" after an array's bounds.
      {"type\n  TP 0..9;\nvar\n  V Integer;\n", {{2, TDiag::CompanionNoEquals}, {4, TDiag::CompanionNoColon}}},
      {"type\n  TQ = array[0..3] Integer;\n  TR = record\n    A: array[0..1] of array[1..2] Byte;\n  end;\n",
       {{2, TDiag::CompanionOfExpected}, {4, TDiag::CompanionOfExpected}}},
      {"threadvar\n  T: Integer = 1;\n", {{2, TDiag::CompanionThreadvarValue}}},
      {"type\n  TN = class;\ntype\n  TN = class\n  end;\n", {{2, TDiag::CompanionUnresolved}}},
      {"type\n  TR = record\n    A: Integer\n    B: Integer;\n  end;\n", {{3, TDiag::CompanionNoSemicolon}}},
      {"var\n  X: array[0..] of Integer;\n", {{2, TDiag::CompanionNameExpected}}},
  };
  // (Mistakes of the declarations: not told when the file has directives.)
  for (const auto& c : kCases) {
    const TCompanionScan scan = ScanCompanion(c.FText);
    EXPECT_EQ(List(scan.FDeclarationFaults), c.FFaults) << c.FText;
    EXPECT_EQ(List(scan.FFaults), TFaultList{}) << c.FText;
  }
  // Conditions: told even where the directives leave the rest unjudged.
  const TFaultList open{{1, TDiag::CompanionConditionNote}, {1, TDiag::CompanionOpenCondition}};
  EXPECT_EQ(List(ScanCompanion("{$IFDEF UNIX}\nconst\n  A = 1;\n").FFaults), open);
  const TFaultList stray{{3, TDiag::CompanionConditionNote}, {3, TDiag::CompanionStrayEndif}};
  EXPECT_EQ(List(ScanCompanion("const\n  A = 1;\n{$ENDIF}\n").FFaults), stray);
}

}  // namespace
}  // namespace morvane
