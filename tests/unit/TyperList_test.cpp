#include "Morvane_TyperList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "Generate.h"
#include "Morvane_Error.h"
#include "Morvane_TyperIni.h"

namespace morvane {
namespace {

// The model in one line: "kind Name(Parent){field|type|initial|flags}"
// per class, kinds "class" (no fields), "fields", "ini"; flags R for
// redeclared, N for not persisted.
std::string Describe(const TTyperList& list) {
  std::string out;
  for (const TTyper* c : list.GetClasses()) {
    if (!out.empty()) out += " / ";
    const auto* fielded = dynamic_cast<const TFielderList*>(c);
    const bool ini = dynamic_cast<const TTyperIni*>(c) != nullptr;
    out += ini ? "ini " : fielded ? "fields " : "class ";
    out.append(c->GetClassName()).append("(").append(c->GetParentName()).append(")");
    if (!fielded) continue;
    for (const TFielder& f : fielded->GetFields()) {
      out.append("{").append(f.Name()).append("|").append(f.TypeName()).append("|");
      out.append(f.InitialText()).append("|");
      out += f.Redeclared() ? "R" : "-";
      out += f.NotPersisted() ? "N" : "-";
      out += "}";
    }
  }
  return out;
}

struct ReadCase {
  const char* what;
  std::string text;
  std::string model;    // after reading
  size_t failed_at = 0;  // 0: read to the end
  int tab = 2;
};

class ReadDefinitionsTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadDefinitionsTest, BuildsTheModel) {
  const ReadCase& c = GetParam();
  TOption settings;
  settings.SetSelfTab(c.tab);
  ApplySettings(settings);
  TTyperList list;
  const bool ok = list.ReadDefinitionsText(c.text);
  EXPECT_EQ(ok, c.failed_at == 0);
  if (!ok) {
    const auto first = list.Diagnostics().Sorted();
    const auto malformed = std::find_if(first.begin(), first.end(),
                                        [](const TDiagnostic& d) { return d.FMalformed; });
    ASSERT_NE(malformed, first.end());
    EXPECT_EQ(malformed->FLine, c.failed_at) << malformed->FText;
  }
  EXPECT_EQ(Describe(list), c.model);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Grammar, ReadDefinitionsTest,
    ::testing::Values(
        ReadCase{"empty file: one nameless class", "", "class ()"},
        ReadCase{"line end after the last line adds nothing", "TA\n", "class TA()"},
        ReadCase{"empty lines at the end make no class", "TA\n\n\r\n", "class TA()"},
        ReadCase{"an empty line between classes is a nameless class", "TA\n\nTB",
                 "class TA() / class () / class TB()"},
        ReadCase{"a UTF-8 byte order mark is skipped", "\xEF\xBB\xBFTA\n", "class TA()"},
        ReadCase{"last line without line end", "TA\nTB", "class TA() / class TB()"},
        ReadCase{"CR LF line ends", "TA\r\n  Fa:string;x\r\n", "fields TA(){Fa|string|x|--}"},
        ReadCase{"a lone CR is no line end", "TA\r  Fa\r", "class TA\r  Fa\r()"},
        ReadCase{"CR before CR LF stays", "TA\n  Fa:s;1\r\r\n", "fields TA(){Fa|s|1\r|--}"},
        ReadCase{"fields after an empty line belong to the nameless class",
                 "TA\n\n  Fa:s;1\n", "class TA() / fields (){Fa|s|1|--}"},
        ReadCase{"parents", "TX()\nTX(TY\nTZ(TW)\nT(\n",
                 "class TX() / class TX(T) / class TZ(TW) / class T()"},
        ReadCase{"names are not trimmed", " TA\n", "", 1},
        ReadCase{"nothing trimmed in a header", "T A ( T B )\n", "class T A ( T B )"},
        ReadCase{"no ';': empty type, the whole line is the initial value", "TA\n  Fa:string\n",
                 "fields TA(){Fa||  Fa:string|--}"},
        ReadCase{"everything after the first ';'", "TA\n  Fa:string;x;y:z\n",
                 "fields TA(){Fa|string|x;y:z|--}"},
        ReadCase{"';' before ':'", "TA\n  F;a:b\n", "fields TA(){F;a||a:b|--}"},
        ReadCase{"blanks stay in the parts", "TA\n  Fa :string ; 1\n",
                 "fields TA(){Fa |string | 1|--}"},
        ReadCase{"one space too few", "TA\n Fa:string;x\n", "class TA()", 2},
        ReadCase{"one space too many", "TA\n   Fa:string;x\n", "class TA()", 2},
        ReadCase{"no ':'", "TA\n  Fa string x\n", "class TA()", 2},
        ReadCase{"field line before the first header", "  Fa:s;1\nTA\n", "class TA()", 1},
        ReadCase{"malformed after some classes: the rest is still read",
                 "TA\n  Fa:s;1\nTB\n  Fb\nTC\n", "fields TA(){Fa|s|1|--} / class TB() / class TC()",
                 4},
        ReadCase{"repeated names are redeclared, in any class",
                 "TA\n  Fa:s;1\n  Fa:s;2\nTB\n  Fb:s;3\nTC\n  Fb:s;4\n",
                 "fields TA(){Fa|s|1|--}{Fa|s|2|R-} / fields TB(){Fb|s|3|--} / "
                 "fields TC(){Fb|s|4|R-}"},
        ReadCase{"the INI class and what follows it are not persisted",
                 "TOption\n  Fxxx:string;123\nTIniter(TOption)\n  FFileName:string;\n"
                 "TParam(TIniter)\n  Fxxx:string;789\n",
                 "fields TOption(){Fxxx|string|123|--} / "
                 "ini TIniter(TOption){FFileName|string||-N}{FSection|string||-N}"
                 "{FFileName|string||RN} / fields TParam(TIniter){Fxxx|string|789|RN}"},
        ReadCase{"the INI class needs no field line", "TIniter\nTB\n",
                 "ini TIniter(){FFileName|string||-N}{FSection|string||-N} / class TB()"},
        ReadCase{"the INI class's name is compared exactly", "tiniter\nTIniter \n",
                 "class tiniter() / class TIniter ()"},
        ReadCase{"an empty first field name still makes a class with fields",
                 "TA\n  :s;1\n  :s;2\n", "fields TA(){|s|1|--}{|s|2|R-}"},
        ReadCase{"NUL bytes are ordinary bytes", "T\0A\n  F\0:s;\0\n"s,
                 "fields T\0A(){F\0|s|\0|--}"s},
        ReadCase{"Tab 0: headers only", "TA\nTB\n", "class TA() / class TB()", 0, 0},
        ReadCase{"Tab 0: every field line is malformed", "TA\n  Fa:s;1\n", "class TA()", 2, 0},
        ReadCase{"Tab 4", "TA\n    Fa:s;1\n  Fb:s;2\n", "fields TA(){Fa|s|1|--}", 3, 4}),
    [](const ::testing::TestParamInfo<ReadCase>& info) {
      std::string name;
      bool upper = true;
      for (char ch : std::string(info.param.what)) {
        if (std::isalnum(static_cast<unsigned char>(ch))) {
          name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
          upper = false;
        } else {
          upper = true;
        }
      }
      return name;
    });

TEST(TyperList, TwoIniClassesBothGetTheirAutomaticFields) {
  ApplySettings(TOption());
  TTyperList list;
  ASSERT_TRUE(list.ReadDefinitionsText("TIniter\nTIniter\n"));
  EXPECT_EQ(Describe(list),
            "ini TIniter(){FFileName|string||-N}{FSection|string||-N} / "
            "ini TIniter(){FFileName|string||-N}{FSection|string||-N}")
      << "automatic fields are never redeclared";
}

TEST(TyperList, OtherSettingsNameTheIniClassAndItsFields) {
  TOption settings;
  settings.SetSelfcTIniter("TConfig");
  settings.SetSelfcFileName("FPath");
  settings.SetSelfcSection("FPart");
  ApplySettings(settings);
  TTyperList list;
  ASSERT_TRUE(list.ReadDefinitionsText("TIniter\nTConfig\n"));
  EXPECT_EQ(Describe(list), "class TIniter() / ini TConfig(){FPath|string||-N}{FPart|string||-N}");
}

TEST(TyperList, EveryMalformedLineAndBadBooleanIsReportedInLineOrder) {
  ApplySettings(TOption());
  TTyperList list;
  EXPECT_FALSE(list.ReadDefinitionsText(
      "TA\n  Fok:boolean; -1\n  Fzzz:boolean;abc\n   Fx:s;1\n  Fn:boolean;\n  Fy s\n"));
  EXPECT_EQ(list.Diagnostics().Report("dir/Sample.txt"),
            "dir/Sample.txt:3: the initial value \"abc\" of boolean field Fzzz is not a whole "
            "number, True or False: write 0 or 1\r\n"
            "dir/Sample.txt:4: a field line must start with exactly 2 spaces\r\n"
            "dir/Sample.txt:5: the initial value \"\" of boolean field Fn is not a whole number, "
            "True or False: write 0 or 1\r\n"
            "dir/Sample.txt:6: no ':' in the field line\r\n");
}

}  // namespace
}  // namespace morvane
