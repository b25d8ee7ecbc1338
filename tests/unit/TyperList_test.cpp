/*
 * Table-driven tests read definition texts into a TTyperList model. Each case may change TOption
 * values, applies them globally, and reads the text through TChecked. It then compares three
 * results: the first malformed diagnostic, whether the read succeeded, and Describe's one-line
 * picture of the classes. A last test checks that the full diagnostics report lists every
 * malformed line and bad boolean value, ordered by line.
 */
#include "Morvane_TyperList.h"

#include <gtest/gtest.h>

#include <ostream>

#include "Generate.h"
#include "Morvane_Error.h"
#include "Morvane_TyperIni.h"
#include "TestSupport.h"

namespace morvane {
namespace {

// The model in one line: "kind Name(Parent){field|type|initial|flags}"
// per class, kinds "class" (no fields), "fields", "ini"; flags R for
// redeclared, N for not persisted.
std::string Describe(const TTyperList& list) {
  std::string out;
  for (const TTyper* c : list.GetClasses()) {
    if (!out.empty()) out += " / ";
    // An INI class is also a TFielderList, since its fields are printed. The TTyperIni check must
    // therefore come first in the kind choice, or it would show as "fields".
    const auto* fielded = dynamic_cast<const TFielderList*>(c);
    const bool ini = dynamic_cast<const TTyperIni*>(c) != nullptr;
    out += ini ? "ini " : fielded ? "fields " : "class ";
    out.append(c->GetClassName()).append("(").append(c->GetParentName()).append(")");
    // A class without fields gets no braces, which keeps "class" entries and empty "fields"
    // entries apart.
    if (!fielded) continue;
    for (const TFielder& f : fielded->GetFields()) {
      out.append("{").append(f.Name()).append("|").append(f.TypeName()).append("|");
      out.append(f.InitialText()).append("|");
      // The flags are positional: R then N, with "-" for an absent flag. So "-N" means not
      // persisted only, and "RN" means both.
      out += f.Redeclared() ? "R" : "-";
      out += f.NotPersisted() ? "N" : "-";
      out += "}";
    }
  }
  return out;
}

// Settings that differ from the defaults, for the rows that need them.
void Tab0(TOption& settings) { settings.SetSelfTab(0); }
void Tab4(TOption& settings) { settings.SetSelfTab(4); }
// Renames the INI class to TConfig and its two automatic fields to FPath and FPart; the "settings
// name the INI class" row depends on these three together.
void OtherIniNames(TOption& settings) {
  settings.SetSelfcTIniter("TConfig");
  settings.SetSelfcFileName("FPath");
  settings.SetSelfcSection("FPart");
}

struct TReadCase {
  const char* FWhat;
  std::string FText;
  std::string FModel;                     // after reading
  std::string FFailure = {};              // "LINE: reason"; empty: read to the end
  void (*FSettings)(TOption&) = nullptr;  // nullptr: the defaults
};

// Lets gtest print a case by its description instead of dumping the struct's bytes.
void PrintTo(const TReadCase& c, std::ostream* os) { *os << c.FWhat; }

class ReadDefinitionsTest : public ::testing::TestWithParam<TReadCase> {};

TEST_P(ReadDefinitionsTest, BuildsTheModel) {
  const TReadCase& c = GetParam();
  TOption settings;
  if (c.FSettings) c.FSettings(settings);
  // Settings must be applied before reading, because reading uses the applied Tab and the applied
  // INI class and field names.
  ApplySettings(settings);
  TChecked list;
  const bool ok = test::ReadText(list, c.FText);
  // The first malformed line, as "LINE: reason".
  std::string failure;
  // Only the first malformed diagnostic in sorted order counts; warnings that are not malformed,
  // such as bad booleans, are skipped.
  for (const TDiagnostic& d : list.Diagnostics().Sorted())
    if (d.FMalformed) {
      failure = std::to_string(d.FLine) + ": " + std::string(d.FText);
      break;
    }
  // A successful read must coincide exactly with there being no malformed line.
  EXPECT_EQ(ok, failure.empty());
  EXPECT_EQ(failure, c.FFailure);
  EXPECT_EQ(Describe(list.List()), c.FModel);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Grammar, ReadDefinitionsTest,
    ::testing::Values(
        TReadCase{"empty file: one nameless class", "", "class ()"},
        TReadCase{"line end after the last line adds nothing", "TA\n", "class TA()"},
        TReadCase{"empty lines at the end make no class", "TA\n\n\r\n", "class TA()"},
        TReadCase{"an empty line between classes is a nameless class", "TA\n\nTB",
                  "class TA() / class () / class TB()"},
        TReadCase{"a UTF-8 byte order mark is skipped", "\xEF\xBB\xBFTA\n", "class TA()"},
        TReadCase{"last line without line end", "TA\nTB", "class TA() / class TB()"},
        TReadCase{"CR LF line ends", "TA\r\n  Fa:string;x\r\n", "fields TA(){Fa|string|x|--}"},
        TReadCase{"a lone CR is no line end", "TA\r  Fa\r", "class TA\r  Fa\r()"},
        TReadCase{"CR before CR LF stays", "TA\n  Fa:s;1\r\r\n", "fields TA(){Fa|s|1\r|--}"},
        TReadCase{"fields of the nameless class",
                  "TA\n\n  Fa:s;1\n", "class TA() / fields (){Fa|s|1|--}"},
        TReadCase{"parents", "TX()\nTX(TY\nTZ(TW)\nT(\n",
                  "class TX() / class TX(T) / class TZ(TW) / class T()"},
        TReadCase{"names are not trimmed", " TA\n", "",
                  "1: a field line must start with exactly 2 spaces"},
        TReadCase{"nothing trimmed in a header", "T A ( T B )\n", "class T A ( T B )"},
        TReadCase{"no ';': the whole line is the value", "TA\n  Fa:string\n",
                  "fields TA(){Fa||  Fa:string|--}"},
        TReadCase{"everything after the first ';'", "TA\n  Fa:string;x;y:z\n",
                  "fields TA(){Fa|string|x;y:z|--}"},
        TReadCase{"semicolon before the colon", "TA\n  F;a:b\n", "fields TA(){F;a||a:b|--}"},
        TReadCase{"blanks stay in the parts", "TA\n  Fa :string ; 1\n",
                  "fields TA(){Fa |string | 1|--}"},
        TReadCase{"one space too few", "TA\n Fa:string;x\n", "class TA()",
                  "2: a field line must start with exactly 2 spaces"},
        TReadCase{"one space too many", "TA\n   Fa:string;x\n", "class TA()",
                  "2: a field line must start with exactly 2 spaces"},
        TReadCase{"no colon", "TA\n  Fa string x\n", "class TA()",
                  "2: no ':' in the field line"},
        TReadCase{"field line before the first header", "  Fa:s;1\nTA\n", "class TA()",
                  "1: field line before the first class header"},
        TReadCase{"malformed after some classes: the rest is still read",
                  "TA\n  Fa:s;1\nTB\n  Fb\nTC\n",
                  "fields TA(){Fa|s|1|--} / class TB() / class TC()", "4: no ':' in the field line"},
        TReadCase{"repeated names are redeclared",
                  "TA\n  Fa:s;1\n  Fa:s;2\nTB\n  Fb:s;3\nTC\n  Fb:s;4\n",
                  "fields TA(){Fa|s|1|--}{Fa|s|2|R-} / fields TB(){Fb|s|3|--} / "
                  "fields TC(){Fb|s|4|R-}"},
        TReadCase{"the INI class and after: not persisted",
                  "TOption\n  Fxxx:string;123\nTIniter(TOption)\n  FFileName:string;\n"
                  "TParam(TIniter)\n  Fxxx:string;789\n",
                  "fields TOption(){Fxxx|string|123|--} / "
                  "ini TIniter(TOption){FFileName|string||-N}{FSection|string||-N}"
                  "{FFileName|string||RN} / fields TParam(TIniter){Fxxx|string|789|RN}"},
        TReadCase{"the INI class needs no field line", "TIniter\nTB\n",
                  "ini TIniter(){FFileName|string||-N}{FSection|string||-N} / class TB()"},
        TReadCase{"the INI class name is compared exactly", "tiniter\nTIniter \n",
                  "class tiniter() / class TIniter ()"},
        TReadCase{"an empty field name is a name",
                  "TA\n  :s;1\n  :s;2\n", "fields TA(){|s|1|--}{|s|2|R-}"},
        TReadCase{"NUL bytes are ordinary bytes", "T\0A\n  F\0:s;\0\n"s,
                  "fields T\0A(){F\0|s|\0|--}"s},
        TReadCase{"two INI classes: automatic fields twice",
                  "TIniter\nTIniter\n",
                  "ini TIniter(){FFileName|string||-N}{FSection|string||-N} / "
                  "ini TIniter(){FFileName|string||-N}{FSection|string||-N}"},
        TReadCase{"settings name the INI class and fields", "TIniter\nTConfig\n",
                  "class TIniter() / ini TConfig(){FPath|string||-N}{FPart|string||-N}", "",
                  OtherIniNames},
        TReadCase{"Tab 0: headers only", "TA\nTB\n", "class TA() / class TB()", "", Tab0},
        TReadCase{"Tab 0: every field line is malformed", "TA\n  Fa:s;1\n", "class TA()",
                  "2: field lines need an indent unit, but Tab is 0 or less", Tab0},
        TReadCase{"Tab 4", "TA\n    Fa:s;1\n  Fb:s;2\n", "fields TA(){Fa|s|1|--}",
                  "3: a field line must start with exactly 4 spaces", Tab4}),
    [](const ::testing::TestParamInfo<TReadCase>& info) {
      // The test names come from FWhat so that each row is reported by its description.
      return test::TestName(info.param.FWhat);
    });

// " -1" is accepted as a boolean initial value, while "abc" and "" are reported. The report
// prefixes each message with "path:line:" and ends each with CR LF, in line order, and the read
// returns false.
TEST(TyperList, EveryMalformedLineAndBadBooleanIsReportedInLineOrder) {
  // The defaults are reapplied here because an earlier parameterized case may have left other
  // settings applied globally.
  ApplySettings(TOption());
  TChecked list;
  EXPECT_FALSE(test::ReadText(list,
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
