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

}  // namespace
}  // namespace morvane
