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
}

TEST(CompanionScan, FindsTheMistakesWithTheirLines) {
  const TCompanionScan scan = ScanCompanion(
      "const\n  A = 1\n  B = 2;\n  C: Integer;\nvar\n  D = 4;\n"
      "procedure NoBody;\ntype\n  TK = class\n    procedure M;\n  end;\nconst\n  A = 5;\n");
  std::vector<std::pair<size_t, TCompanionFault::TKind>> faults;
  for (const TCompanionFault& f : scan.FFaults) faults.emplace_back(f.FLine, f.FKind);
  EXPECT_EQ(faults, (std::vector<std::pair<size_t, TCompanionFault::TKind>>{
                        {2, TCompanionFault::NoSemicolon},
                        {4, TCompanionFault::TypedNoValue},
                        {6, TCompanionFault::VariableEquals},
                        {7, TCompanionFault::RoutineNoBody},
                        {10, TCompanionFault::MethodNoBody},
                        {13, TCompanionFault::Twice}}));
}

}  // namespace
}  // namespace morvane
