// The diagnostics of definition files: snippets and the exact lines they
// give, whole lines compared.  (tests/pascal/proof_cases.txt has Free Pascal
// judge that each warning stands for a unit that does not compile.)
#include "Morvane_Diagnostics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Generate.h"
#include "Morvane_Checks.h"
#include "Morvane_TyperList.h"
#include "Morvane_ini.h"

namespace morvane {
namespace {

// One snippet of a definition file, the exact report expected for it, whether ReadText should find
// it well formed, and the indent width to apply first.
struct DiagnosticCase {
  const char* name;
  std::string text;
  std::string report;  // what Report("d.txt") gives
  // False only where a line breaks the file's form, such as a field line with one space or without
  // ':'. Those lines are errors, yet the report still lists them among the warnings, in line
  // order.
  bool wellFormed = true;
  // The indent width the settings get. The tab message names it, so the one row that sets 4
  // expects 'indent field lines with 4 spaces'.
  int tab = 2;
};

// Lets gtest show a failing parameter by the row's name.
void PrintTo(const DiagnosticCase& c, std::ostream* os) { *os << c.name; }

// Fixture of the snippet table: each DiagnosticCase runs as its own test.
class DiagnosticsTest : public ::testing::TestWithParam<DiagnosticCase> {};

// Applies the settings before reading, because the checks that ReadText runs spell their messages
// from the applied settings. The settings outlive the test, so each row sets its own width rather
// than inherit the last row's.
TEST_P(DiagnosticsTest, ReportsExactlyTheseLines) {
  const DiagnosticCase& c = GetParam();
  TOption settings;
  settings.SetSelfTab(c.tab);
  ApplySettings(settings);
  TChecked list;
  // ReadText reports only whether the text was well formed; warnings alone leave it true.
  EXPECT_EQ(test::ReadText(list, c.text), c.wellFormed);
  EXPECT_EQ(list.Diagnostics().Report("d.txt"), c.report);
}

// TIniter inherits TOption's fields, and TParam redeclares Fxxx with the same string type as
// TOption, so the sample gives no diagnostic.
constexpr const char* kSample =
    "TOption\n  Fxxx:string;123\n  Fyyy:integer;456\n  Fzzz:boolean;1\n"
    "TIniter(TOption)\nTParam(TIniter)\n  Fxxx:string;789\n";

// The last argument names each test after its row, so a failing snippet is known by its name.
INSTANTIATE_TEST_SUITE_P(
    Snippets, DiagnosticsTest,
    ::testing::Values(
        DiagnosticCase{"sample_is_clean", kSample, ""},
        DiagnosticCase{"numbers_and_texts_are_clean",
                       "TA\n  Fa:Double;-1.5e3\n  Fb:byte;High(Byte) div 2\n  Fc:QWORD;$FF\n"
                       "  Fd:string;it''s\n  Fe:TFileName;\n  Ff:boolean;FALSE\n  Fg:char;x\n"
                       "  Fh:integer;System.MaxInt\n  Fi:string ;a\n",
                       ""},
        DiagnosticCase{"several_mistakes_in_line_order",
                       "TF\n  FType:integer;1\n  Fs:string;Bob's\n\nTB(TC)\n  Fx:double;C:\\x\n"
                       "TC\n",
                       "d.txt:1: warning: class TF gives the variable name \"OF\", a reserved word: "
                       "choose another class name\r\n"
                       "d.txt:2: warning: field FType gives the parameter name \"Type\", a reserved "
                       "word: choose another field name\r\n"
                       "d.txt:3: warning: the text value \"Bob's\" has a single apostrophe, which "
                       "would end the Pascal string: write each apostrophe twice ('')\r\n"
                       "d.txt:4: warning: an empty line makes a class with an empty name: remove "
                       "the line\r\n"
                       "d.txt:5: warning: parent class TC is declared further down (line 7): "
                       "declare it above TB\r\n"
                       "d.txt:6: warning: the initial value \"C:\\x\" of double field Fx is not a "
                       "number or constant expression: write a number\r\n"},
        DiagnosticCase{"malformed_lines_all_reported_with_the_warnings",
                       "TA\n Fa:integer;1\n\tFb:integer;2\n  Fc integer\n",
                       "d.txt:2: a field line must start with exactly 2 spaces\r\n"
                       "d.txt:3: warning: the line starts with a tab, so it is read as a class "
                       "header: indent field lines with 2 spaces\r\n"
                       "d.txt:4: no ':' in the field line\r\n",
                       false},
        DiagnosticCase{"indent_message_names_the_tab_setting", "TA\n\tFb:integer;2\n",
                       "d.txt:2: warning: the line starts with a tab, so it is read as a class "
                       "header: indent field lines with 4 spaces\r\n",
                       true, 4},
        DiagnosticCase{"shift_jis_full_width_space", "TA\n\x81\x40" "Fb:integer;2\n",
                       "d.txt:2: warning: the line starts with a full-width space, so it is read "
                       "as a class header: indent field lines with 2 spaces\r\n"},
        DiagnosticCase{"bad_boolean_is_an_error", "TA\n  Fb:boolean;yes\n",
                       "d.txt:2: the initial value \"yes\" of boolean field Fb is not a whole "
                       "number, True or False: write 0 or 1\r\n"},
        DiagnosticCase{"only_empty_lines", "\r\n\r\n",
                       "d.txt:1: warning: the file has no class: write a class name on the first "
                       "line\r\n"},
        DiagnosticCase{"header_without_closing_parenthesis", "TA\nTB(TA\n",
                       "d.txt:2: warning: the class header does not end with \")\": write "
                       "TName(TParent)\r\n"
                       "d.txt:2: warning: parent class T is not declared above: declare it "
                       "first, or derive from TObject\r\n"},
        DiagnosticCase{"field_names", "TA\n  F x:integer;1\n  F:integer;1\n  F1:integer;1\n"
                       "  :integer;1\n  Private:integer;1\n",
                       "d.txt:2: warning: field name \"F x\" is not a Pascal identifier: use "
                       "letters, digits and \"_\", starting with a letter\r\n"
                       "d.txt:3: warning: field F gives an empty parameter name (the name without "
                       "its first letter): write at least two letters\r\n"
                       "d.txt:4: warning: field F1 gives the parameter name \"1\", which is not a "
                       "Pascal identifier: let a letter follow the first one\r\n"
                       "d.txt:5: warning: the field line has no field name: write "
                       "Fname:type;initial value\r\n"
                       "d.txt:6: warning: field name \"Private\" is a reserved word: choose "
                       "another name\r\n"},
        DiagnosticCase{"class_names", "Type\nTA\nXA\nOA\n",
                       "d.txt:1: warning: class name \"Type\" is a reserved word: choose another "
                       "name\r\n"
                       "d.txt:3: warning: class XA gives the variable name OA, as class TA (line "
                       "2) does: rename one\r\n"
                       "d.txt:4: warning: class name OA is also the variable name of class TA "
                       "(line 2): rename one\r\n"},
        DiagnosticCase{"names_collide_with_the_all_fields_setter", "TA\n  FAllSelf:integer;1\n",
                       "d.txt:2: warning: field FAllSelf gives a method name that the class has "
                       "already (SetAllSelf): choose another field name\r\n"},
        DiagnosticCase{"a_field_named_like_an_earlier_one_in_any_case",
                       "TA\n  Fx:integer;1\n  FX:integer;2\n",
                       "d.txt:3: warning: field FX is declared twice in class TA (first on line "
                       "2): remove or rename one\r\n"},
        DiagnosticCase{"numbers_that_are_not", "TA\n  Fa:integer;1.5\n  Fb:word;\n"
                       "  Fc:single;1..2\n  Fd:real;(1\n  Fe:int64;x y\n  Ff:double;of\n",
                       "d.txt:2: warning: the initial value \"1.5\" of integer field Fa is not a "
                       "whole number or constant expression: write a number\r\n"
                       "d.txt:3: warning: whole-number field Fb has no initial value: write a "
                       "number\r\n"
                       "d.txt:4: warning: the initial value \"1..2\" of single field Fc is not a "
                       "number or constant expression: write a number\r\n"
                       "d.txt:5: warning: the initial value \"(1\" of real field Fd is not a number "
                       "or constant expression: write a number\r\n"
                       "d.txt:6: warning: the initial value \"x y\" of int64 field Fe is not a "
                       "whole number or constant expression: write a number\r\n"
                       "d.txt:7: warning: the initial value \"of\" of double field Ff is not a "
                       "number or constant expression: write a number\r\n"},
        DiagnosticCase{"unknown_types", "TA\n  Fa:Strng;x\n  Fb:UnicodeChar;xy\n  Fc:PChar;text\n",
                       "d.txt:2: warning: unknown type word \"Strng\": its initial value is written "
                       "as a quoted text; use string, integer, boolean, or another standard text "
                       "or number type\r\n"
                       "d.txt:3: warning: unknown type word \"UnicodeChar\": its initial value is written "
                       "as a quoted text; use string, integer, boolean, or another standard text "
                       "or number type\r\n"},
        DiagnosticCase{"a_type_that_the_ini_class_cannot_read", "TA\n  Fc:PChar;x\nTIniter(TA)\n",
                       "d.txt:2: warning: TIniFileMine has no ReadPChar for field Fc, which "
                       "TIniter saves: use a text or number type, or declare the field below "
                       "TIniter\r\n"},
        DiagnosticCase{"blanks_around_a_text_type_only_matter_when_saved",
                       "TA\n  Fa: string;x\nTIniter(TA)\nTB\n  Fb: string;y\n",
                       "d.txt:2: warning: type word \" string\" has blanks around it: remove "
                       "them\r\n"},
        DiagnosticCase{"inheritance", "TA\n  Fx:integer;1\n  Fy:string;a\nTB(TA)\n  Fx:Longint;2\n"
                       "  Fy:integer;3\nTC\n  Fx:integer;4\nTD(TB)\nTE(TD)\n  Fy:string;b\n",
                       "d.txt:6: warning: field Fy is integer here but string in the ancestor TA, "
                       "so \"override\" fails: use the same type\r\n"
                       "d.txt:8: warning: field Fx is generated with \"override\" (a class above "
                       "declares it), but no ancestor of TC declares it: rename the field, or "
                       "derive the class from one that has it\r\n"
                       "d.txt:11: warning: field Fy is string here but integer in the ancestor "
                       "TB, so \"override\" fails: use the same type\r\n"},
        DiagnosticCase{"the_ini_class_reaches_only_its_ancestors",
                       "TA\n  Fa:integer;1\nTB\n  Fb:integer;1\nTIniter(TB)\n",
                       "d.txt:2: warning: the fields of class TA are saved by TIniter, which does "
                       "not descend from TA: derive TIniter from it (or from a class below "
                       "it)\r\n"},
        // The compiler takes a Ctrl-Z for the end of its source.
        DiagnosticCase{"a_text_value_with_ctrl_z", "TA\n  Ft:string;a\x1A" "b\n",
                       "d.txt:2: warning: the text value \"a\\x1ab\" holds a carriage return or "
                       "Ctrl-Z, which cannot stand in a Pascal string: remove it\r\n"},
        DiagnosticCase{"an_ancestor_field_named_like_an_automatic_one",
                       "TA\n  FFileName:integer;1\nTIniter(TA)\n",
                       "d.txt:2: warning: field FFileName is saved by TIniter, where that name "
                       "means a field of another type: rename one\r\n"},
        // Fx and Gx share the setter SetSelfx, the nearest one (Gx's, of
        // another type); Fy and gY share one of their type.
        DiagnosticCase{"names_of_one_item_along_the_ini_chain",
                       "TA\n  Fx:string;a\n  Fy:integer;1\nTB(TA)\n  Gx:integer;1\n"
                       "  gY:integer;2\nTIniter(TB)\n",
                       "d.txt:2: warning: field Fx is saved by TIniter, where that name means a "
                       "field of another type: rename one\r\n"}),
    [](const ::testing::TestParamInfo<DiagnosticCase>& info) { return info.param.name; });

// CheckUnitName judges the unit name given by the file's name. 'Sample' passes, while a name with
// a blank or a reserved word gives a warning at the first line.
TEST(Diagnostics, UnitNameComesFromTheFileName) {
  TDiagnostics out;
  CheckUnitName("Sample", "", {}, false, out);
  CheckUnitName("my defs", "", {}, false, out);
  CheckUnitName("case", "", {}, false, out);
  EXPECT_EQ(out.Report("x"),
            "x:1: warning: the unit name \"my defs\" (the file's name) is not a Pascal "
            "identifier: rename the file\r\n"
            "x:1: warning: the unit name \"case\" (the file's name) is a reserved word: rename "
            "the file\r\n");
}

// The file's name is shown as the names in messages are: a name with a line
// end or an escape sequence cannot forge a line or change the terminal.
// With the compiler's word, only the warnings about lost data stay.
TEST(Diagnostics, FileNameIsEscapedAndCompileWarningsCanBeLeftOut) {
  // The file name below holds a line end and an escape sequence. Report writes them as '\n' and
  // '\x1b', so the whole warning stays on one line despite the forged text after them.
  TDiagnostics out;
  CheckUnitName("case", "", {}, false, out);
  EXPECT_EQ(out.Report("a\n\x1b[2Jb.txt:9: error: forged"),
            "a\\n\\x1b[2Jb.txt:9: error: forged:1: warning: the unit name \"case\" (the file's "
            "name) is a reserved word: rename the file\r\n");
  std::string kept;
  // ReportLoss hands on only warnings about lost data, piece by piece, to the callback. The
  // reserved unit name is not such a warning, so nothing is handed on, though the warning is still
  // held.
  out.ReportLoss("x", [&](std::string_view piece) { kept += piece; });
  EXPECT_EQ(kept, "");
  EXPECT_TRUE(out.HasWarnings());
  // A warning alone does not count as an error.
  EXPECT_FALSE(out.HasErrors());
}

// Diagnostics come in runs, each in line order; the report is in line
// order, and those of one line keep the order they came in.
TEST(Diagnostics, ReportedInLineOrderStably) {
  // Each row lists the lines in the order warnings are added. Each warning's text is its line and
  // how many warnings of that line came before, so the report shows whether ties kept their order.
  struct TRow {
    const char* FWhat;
    std::vector<size_t> FLines;  // as added; each is added as "<line>.<n-th of that line>"
  };
  std::vector<TRow> rows = {
      {"one run", {1, 2, 2, 5}},
      {"a second run with ties", {2, 4, 9, 1, 4, 9, 10}},
      {"runs of one each", {9, 7, 5, 3, 3, 1}},
  };
  // More runs than are merged: sorted instead, as stably.
  TRow many{"many runs", {}};
  for (size_t run = 0; run < 40; ++run)
    for (size_t line : {40 - run, size_t{20}, 41 + run}) many.FLines.push_back(line);
  rows.push_back(many);
  for (const TRow& row : rows) {
    TDiagnostics out;
    std::map<size_t, int> seen;
    std::vector<std::pair<size_t, int>> expected;
    for (size_t line : row.FLines) {
      const int n = seen[line]++;
      out.Warn(line, std::to_string(line) + "." + std::to_string(n));
      expected.push_back({line, n});
    }
    // The expected report is the added order sorted stably by line, which keeps ties as they came.
    std::stable_sort(expected.begin(), expected.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string report;
    for (const auto& [line, n] : expected)
      report += "f:" + std::to_string(line) + ": warning: " + std::to_string(line) + "." +
                std::to_string(n) + "\r\n";
    // The row's name is printed with a failure, since all rows share one test.
    EXPECT_EQ(out.Report("f"), report) << row.FWhat;
  }
}

// Other names for the Self and Initial parts change both what collides and how messages spell it.
// FOwnx now gives the same SetOwnx and GetOwnx as Fx, InitOwn is a method of the class, and TC's
// parent TB has no fields to inherit Init from.
TEST(Diagnostics, OtherSettingsSpellTheMessages) {
  TOption settings;
  settings.SetSelfcSelf("Own");
  settings.SetSelfcInitial("Init");
  ApplySettings(settings);
  TChecked list;
  // All of these are warnings, so the text still reads as well formed.
  EXPECT_TRUE(test::ReadText(list,
      "TA\n  Fx:integer;1\n  FOwnx:integer;1\n  InitOwn:integer;1\n  Initial:integer;1\nTB\nTC(TB)\n"
      "  Fy:s;1\n"));
  EXPECT_EQ(list.Diagnostics().Report("d.txt"),
            "d.txt:3: warning: field FOwnx gives the method names SetOwnx and GetOwnx, as the "
            "field on line 2 does: rename one\r\n"
            "d.txt:4: warning: field InitOwn has the name of the class's method InitOwn: choose "
            "another field name\r\n"
            "d.txt:7: warning: class TC has fields and a parent, but no ancestor with fields to "
            "inherit Init from: derive it from a class with fields, or give it no parent\r\n"
            "d.txt:8: warning: unknown type word \"s\": its initial value is written as a quoted "
            "text; use string, integer, boolean, or another standard text or number type\r\n");
}

}  // namespace
}  // namespace morvane

namespace morvane {
namespace {

// A deep chain and fifty classes below it that redeclare the root's field:
// far more comparisons than the look through the ancestors allows, so the
// walk over the inheritance tree decides, with the same verdicts.
TEST(Diagnostics, DeepChainsAreCheckedByTheTreeWalk) {
  // The settings stay applied across tests, and the previous test set other names, so the defaults
  // are applied again first.
  ApplySettings(TOption());
  // T0 declares Fx. Each of T1 to T299 derives from the one before and adds eight fields, and
  // fifty leaves under T299 redeclare Fx with T0's type, so each leaf has 2392 fields of the chain
  // between it and T0's Fx.
  std::string text = "T0\n  Fx:integer;1\n";
  for (int c = 1; c < 300; ++c) {
    text += "T" + std::to_string(c) + "(T" + std::to_string(c - 1) + ")\n";
    for (int f = 0; f < 8; ++f)
      text += "  Fa" + std::to_string(c) + "_" + std::to_string(f) + ":integer;1\n";
  }
  for (int leaf = 0; leaf < 50; ++leaf) text += "TLeaf" + std::to_string(leaf) + "(T299)\n  Fx:integer;2\n";
  TChecked clean;
  // The type is the same all the way down, so nothing is reported.
  EXPECT_TRUE(test::ReadText(clean, text));
  EXPECT_EQ(clean.Diagnostics().Report("d.txt"), "");
  TChecked wrong;
  // TLast redeclares Fx under T299 with another type, and TOther, having no parent, declares Fx
  // again; only these two should be reported.
  EXPECT_TRUE(test::ReadText(wrong, text + "TLast(T299)\n  Fx:string;2\nTOther\n  Fx:integer;3\n"));
  // The reported lines follow from the text: T0 takes 2 lines, the chain 299 × 9 = 2691, and the
  // leaves 100, so TLast's field falls on 2795 and TOther's on 2797.
  EXPECT_EQ(wrong.Diagnostics().Report("d.txt"),
            "d.txt:2795: warning: field Fx is string here but integer in the ancestor T0, so "
            "\"override\" fails: use the same type\r\n"
            "d.txt:2797: warning: field Fx is generated with \"override\" (a class above declares "
            "it), but no ancestor of TOther declares it: rename the field, or derive the class "
            "from one that has it\r\n");
}

// Another extra unit in the uses clause may declare any name and any
// class (no compile can show this: the unit is not there), and without an
// extra unit the shipped unit's names are not there either.
TEST(Diagnostics, NamesOfAnotherExtraUnitAreNotJudged) {
  // The defaults are applied again, for the same reason as above.
  ApplySettings(TOption());
  // MaxWidth is declared nowhere in the text, and TFromMyUnit is no class of it.
  const std::string text = "TA(TFromMyUnit)\n  Fa:integer;MaxWidth\nTB\n  Fb:integer;MaxWidth\n";
  TChecked other;
  // The third argument names the extra unit of the uses clause. With 'MyUnit', the unknown parent
  // and MaxWidth may come from it, so neither is judged.
  EXPECT_TRUE(test::ReadText(other, text, "MyUnit"));
  EXPECT_EQ(other.Diagnostics().Report("d.txt"), "");
  TChecked shipped;
  // With the default extra unit, TIniFileMine is known as a parent, but that unit does not declare
  // MaxWidth, so TB's value is reported.
  EXPECT_TRUE(test::ReadText(shipped, "TA(TIniFileMine)\nTB\n  Fb:integer;MaxWidth\n"));
  EXPECT_EQ(shipped.Diagnostics().Report("d.txt"),
            "d.txt:3: warning: the initial value \"MaxWidth\" of integer field Fb names MaxWidth, "
            "which is not declared there: write a number, or declare MaxWidth in the companion "
            ".const file\r\n");
  TChecked none;
  // An empty name means no extra unit at all; a name inside SizeOf is still looked up and reported
  // when nothing declares it.
  EXPECT_TRUE(test::ReadText(none, "TB\n  Fb:integer;SizeOf(TCaption)\n", ""));
  EXPECT_EQ(none.Diagnostics().Report("d.txt"),
            "d.txt:2: warning: the initial value \"SizeOf(TCaption)\" of integer field Fb names "
            "TCaption, which is not declared there: write a number, or declare TCaption in the "
            "companion .const file\r\n");
}

// The companion file's names count as declared; its own mistakes are
// reported at its lines.
TEST(Diagnostics, CompanionNamesAndFaults) {
  ApplySettings(TOption());
  TChecked list;
  // The fourth argument is the companion file's text. Its MaxWidth counts as declared even though
  // that declaration lacks its ';', so the definition file's report stays empty.
  EXPECT_TRUE(test::ReadText(list, "TA\n  Fa:integer;MaxWidth * 2\n", "Morvane_common",
                                       "const\n  MaxWidth = 640\nvar\n  OA: Integer;\n"));
  EXPECT_EQ(list.Diagnostics().Report("d.txt"), "");
  // Companion faults are kept in a list of their own and reported against the companion's name and
  // lines. OA collides because it is the variable name that class TA gets.
  EXPECT_EQ(list.CompanionDiagnostics().Report("d.const"),
            "d.const:2: warning: the declaration has no \";\" at its end: add one\r\n"
            "d.const:4: warning: OA is also the variable of class TA (line 1 of the definition "
            "file): rename one\r\n");
}

}  // namespace
}  // namespace morvane
