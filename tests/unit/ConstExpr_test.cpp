// Initial values of number fields as the compiler reads them: a table of
// values with the verdict Free Pascal 3.2.2 gives in the unit's two places
// (tests/pascal/proof_cases.txt has the compiler judge the warnings).
#include "Morvane_ConstExpr.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace morvane {
namespace {

// Names as a unit with the shipped extra unit and nothing else sees them,
// besides a few the tests name: "Dunno" (declared where nothing can be
// seen), "Initial" (a method without result), "Obj" (an object).
class TTestNames : public TValueNames {
 public:
  // Answers for the three test names before looking at the units, so they keep those meanings
  // whatever the unit table holds. Any other name is either found by FindUnitName and handed back
  // with its entry as FromUnits, or is Undeclared, which is how 'MaxWidth * 2' gets the Undeclared
  // fault.
  TNameMeaning Meaning(std::string_view name) const override {
    if (name == "Dunno") return {TNameMeaning::Unknown};
    if (name == "Initial") return {TNameMeaning::Procedure};
    if (name == "Obj") return {TNameMeaning::NoNumber};
    if (const TUnitName* unit = FindUnitName(name)) return {TNameMeaning::FromUnits, unit};
    return {TNameMeaning::Undeclared};
  }
};

// One row of the parameterised table: the value's text, the kind of field it is judged for, the
// verdict expected and, for a refusal, its fault. FName also names the row when gtest prints it.
struct TValueCase {
  const char* FName;
  std::string FValue;
  TNumberTarget FTarget;
  TValueVerdict FVerdict;
  // Rows that compile, or that end Unsure, leave this at None.
  TValueFault FFault = TValueFault::None;
  // Set where the value stands inside a read call. There a ';' or a final '.' breaks the read
  // ('semicolon_in_a_read', 'final_point_in_a_read'), though the same '1.5;' compiles outside one.
  bool FInRead = false;
  // Set where the value is the last statement of its place. Then a trailing line comment compiles
  // ('line_comment_last'), while with a statement after it the same comment gives BreaksNext.
  bool FLast = false;
};

// gtest prints a parameter through a PrintTo found beside its type, so a failing row is shown by
// its name rather than as raw bytes.
void PrintTo(const TValueCase& c, std::ostream* os) { *os << c.FName; }

// Fixture of the table below: each TValueCase runs as its own test.
class JudgeNumberValueTest : public ::testing::TestWithParam<TValueCase> {};

// Builds the value's place from the row's two flags alone and judges the value with the test
// names. Verdict and fault must both match, so a right refusal for the wrong reason fails.
TEST_P(JudgeNumberValueTest, GivesTheCompilersVerdict) {
  const TValueCase& c = GetParam();
  TValuePlace place;
  place.FInReadCall = c.FInRead;
  place.FLastStatement = c.FLast;
  // Both flags are given here rather than left to TValuePlace's defaults, so each row's verdict
  // depends only on the row.
  place.FBraceLater = false;
  place.FParenStarLater = false;
  const TValueJudgement judged = JudgeNumberValue(c.FValue, c.FTarget, place, TTestNames());
  EXPECT_EQ(judged.FVerdict, c.FVerdict);
  EXPECT_EQ(judged.FFault, c.FFault);
}

// Short names keep each row on one line: W, R and C are the field kinds, and Ok, No and Unsure are
// the verdicts.
constexpr auto W = TNumberTarget::Whole;
constexpr auto R = TNumberTarget::Real;
constexpr auto C = TNumberTarget::Currency;
constexpr auto Ok = TValueVerdict::Compiles;
constexpr auto No = TValueVerdict::Refused;
constexpr auto Unsure = TValueVerdict::Unknown;

// Rows are grouped by theme. The last group nests signs, parentheses, nots, addresses and calls
// tens of thousands deep, and each must come back Unsure without crashing, while the hundred
// parentheses of the final row are still judged.
INSTANTIATE_TEST_SUITE_P(
    Values, JudgeNumberValueTest,
    ::testing::Values(
        // Literals of every base Delphi mode has; "%" is not one of them.
        TValueCase{"decimal_hex_octal", "12 + $FF + &17", W, Ok},
        TValueCase{"binary_is_refused", "%101", W, No, TValueFault::NotANumber},
        TValueCase{"real_forms", "1.5 + 1. + 1.e5 + 2E-3", R, Ok},
        TValueCase{"point_first_is_refused", ".5", R, No, TValueFault::NotANumber},
        TValueCase{"real_for_a_whole_number", "1.5", W, No, TValueFault::NotANumber},
        TValueCase{"whole_beyond_64_bits_is_real", "18446744073709551616", W, No,
                   TValueFault::NotANumber},
        TValueCase{"qword_maximum", "18446744073709551615", W, Ok},
        TValueCase{"int64_minimum", "-9223372036854775808", W, Ok},
        TValueCase{"below_int64_is_real", "-9223372036854775809", W, No, TValueFault::NotANumber},
        TValueCase{"range_warnings_are_no_refusal", "255 + 1", W, Ok},
        TValueCase{"overflow_of_the_compilers_arithmetic", "High(QWord) + 1", W, No,
                   TValueFault::OutOfRange},
        TValueCase{"product_beyond_128_bits", "High(QWord) * High(QWord)", W, No,
                   TValueFault::OutOfRange},
        TValueCase{"folded_routine_beyond_64_bits", "Pred(Low(Int64)) + Sqr(High(QWord))", W, Ok},
        TValueCase{"division_by_zero", "1 div (2 - 2)", W, No, TValueFault::DivisionByZero},
        TValueCase{"real_division_by_zero", "1 / 0", R, Ok},
        TValueCase{"div_with_a_real", "7 div 2.0", R, No, TValueFault::RealOperand},
        TValueCase{"shl_with_a_real", "1 shl 2.0", W, No, TValueFault::RealOperand},
        TValueCase{"comparison_is_boolean", "1 < 2", W, No, TValueFault::NotANumber},
        TValueCase{"power_operator", "2 ** 3", W, No, TValueFault::NotANumber},
        // Currency's range is an error, not a warning.
        TValueCase{"currency_limit", "922337203685477.5807", C, Ok},
        TValueCase{"currency_negative_limit", "-922337203685477.5808", C, Ok},
        TValueCase{"currency_beyond", "922337203685477.5808", C, No, TValueFault::OutOfRange},
        TValueCase{"currency_whole_beyond", "922337203685478", C, No, TValueFault::OutOfRange},
        TValueCase{"currency_of_an_expression", "1e20", C, No, TValueFault::OutOfRange},
        TValueCase{"currency_infinite", "1/0", C, No, TValueFault::OutOfRange},
        TValueCase{"beyond_long_double", "1e5000", C, No, TValueFault::OutOfRange},
        TValueCase{"below_long_double", "1e-5000 + 922337203685477", C, Ok},
        TValueCase{"literal_of_many_digits", std::string(70, '9') + ".5", C, No,
                   TValueFault::OutOfRange},
        // Routines the compiler folds, and names of the used units.
        TValueCase{"ord_and_length", "Ord('Z') - Ord('A') + Length('abc')", W, Ok},
        TValueCase{"ord_of_a_text", "Ord('AB')", W, No, TValueFault::BadArgument},
        TValueCase{"chr_is_a_character", "Chr(65)", W, No, TValueFault::NotANumber},
        TValueCase{"size_and_range_of_types", "SizeOf(Extended) + High(Byte) - Low(ShortInt)", W, Ok},
        TValueCase{"trunc_and_round", "Trunc(2.5) + Round(Pi)", W, Ok},
        TValueCase{"round_beyond_int64", "Round(1e30)", W, No, TValueFault::OutOfRange},
        TValueCase{"real_functions", "Sqrt(2) * Ln(10) + Frac(2.5)", R, Ok},
        TValueCase{"routine_without_arguments", "Default", W, No, TValueFault::NotANumber},
        TValueCase{"constants_of_the_units", "MaxInt + SecsPerMin", W, Ok},
        TValueCase{"boolean_constant", "True", W, No, TValueFault::OtherType},
        // The used units' names with the types of their values.
        TValueCase{"date_routine_for_a_whole_number", "Now - 1", W, No, TValueFault::OtherType},
        TValueCase{"date_routine_for_a_real", "Now - 1", R, Ok},
        TValueCase{"real_variable_for_a_whole_number", "MaxDateTime", W, No, TValueFault::OtherType},
        TValueCase{"record_variable", "DefaultFormatSettings", R, No, TValueFault::OtherType},
        TValueCase{"boolean_variable", "FileNameCaseSensitive", W, No, TValueFault::OtherType},
        TValueCase{"character_constant", "PathDelim", W, No, TValueFault::OtherType},
        TValueCase{"character_constant_as_its_code", "Ord(PathDelim)", W, Ok},
        TValueCase{"overload_without_arguments_decides", "Random", W, No, TValueFault::OtherType},
        TValueCase{"result_truncated", "Trunc(Now)", W, Ok},
        TValueCase{"routine_that_needs_arguments", "StrToInt", W, No, TValueFault::NotANumber},
        TValueCase{"text_routine_called", "IntToStr(5)", W, No, TValueFault::OtherType},
        TValueCase{"whole_variable", "ExitCode * 2", W, Ok},
        // "<<" and ">>" are shl and shr; "^C" and "#65" are characters.
        TValueCase{"shift_operators", "1 << 3 + 256 >> 2", W, Ok},
        TValueCase{"shift_of_a_real", "1.5 >> 2", R, No, TValueFault::RealOperand},
        TValueCase{"control_character", "^C", W, No, TValueFault::NotANumber},
        TValueCase{"character_code_without_digits", "#fff", W, No, TValueFault::NotANumber},
        TValueCase{"character_code", "#65", W, No, TValueFault::NotANumber},
        TValueCase{"type_alone", "Integer", W, No, TValueFault::NotANumber},
        TValueCase{"type_cast", "Byte(300)", W, Ok},
        // Names.
        TValueCase{"undeclared", "MaxWidth * 2", W, No, TValueFault::Undeclared},
        TValueCase{"syntax_before_undeclared", "x y", W, No, TValueFault::NotANumber},
        TValueCase{"declared_unseen", "Dunno * 2", W, Unsure},
        TValueCase{"method", "Initial", W, No, TValueFault::Method},
        TValueCase{"object", "Obj", W, No, TValueFault::NotANumber},
        TValueCase{"qualified_unseen", "Dunno.Max", W, Unsure},
        TValueCase{"set", "[1]", W, No, TValueFault::NotANumber},
        TValueCase{"address", "@Dunno", W, No, TValueFault::NotANumber},
        // Comments, and what the value's place makes of ";", "//" and ".".
        TValueCase{"comments", "100 { px } + (* ms *) 2", W, Ok},
        TValueCase{"brace_left_open", "1 { px", W, No, TValueFault::NotANumber},
        TValueCase{"directive", "{$R+} 1", W, Unsure},
        TValueCase{"semicolon_in_initial_self", "1.5;", R, Ok},
        TValueCase{"semicolon_in_a_read", "1.5;", R, No, TValueFault::BreaksRead, true},
        TValueCase{"more_statements", "5; Fb := 6", W, Unsure},
        TValueCase{"final_point_in_a_read", "1.", R, No, TValueFault::BreaksRead, true},
        TValueCase{"point_before_parenthesis", "(1.)", R, No, TValueFault::NotANumber},
        TValueCase{"line_comment_last", "5 // px", W, Ok, TValueFault::None, false, true},
        TValueCase{"line_comment_before_more", "5 // px", W, No, TValueFault::BreaksNext},
        TValueCase{"line_comment_in_a_read", "5 // px", W, No, TValueFault::BreaksRead, true, true},
        // Characters the compiler's scanner refuses; NUL is a blank to it.
        TValueCase{"illegal_character", "5 ? 3", W, No, TValueFault::NotANumber},
        TValueCase{"path", "C:\\x", R, No, TValueFault::NotANumber},
        TValueCase{"nul_is_a_blank", std::string("1\0", 2), W, Ok},
        TValueCase{"missing_operand", "5 +", W, No, TValueFault::NotANumber},
        TValueCase{"open_parenthesis", "(5", W, No, TValueFault::NotANumber},
        TValueCase{"reserved_word", "end", W, No, TValueFault::NotANumber},
        // Nesting beyond what is judged: no verdict, and no crash.
        TValueCase{"many_signs", std::string(50000, '-') + "1", W, Unsure},
        TValueCase{"many_parentheses",
                   std::string(20000, '(') + "1" + std::string(20000, ')'), W, Unsure},
        TValueCase{"many_nots", [] {
                     // Twenty thousand 'not ' words before the 1, each 'not' one more level of
                     // nesting.
                     std::string s;
                     for (int i = 0; i < 20000; ++i) s += "not ";
                     return s + "1";
                   }(), W, Unsure},
        TValueCase{"many_addresses", std::string(50000, '@') + "Dunno", W, Unsure},
        TValueCase{"many_calls", [] {
                     // Twenty thousand nested 'Abs(' calls around 1, closed by as many ')'.
                     std::string s;
                     for (int i = 0; i < 20000; ++i) s += "Abs(";
                     return s + "1" + std::string(20000, ')');
                   }(), W, Unsure},
        TValueCase{"nesting_within_bounds",
                   std::string(100, '(') + "-1" + std::string(100, ')'), W, Ok}));

// The generator runs in the user's locale; a literal still reads with a
// point.  Needs a locale with a decimal comma installed.
TEST(JudgeNumberValueLocale, ReadsRealsWithAPointUnderADecimalComma) {
  // The current numeric locale is copied into a string, since the text that setlocale returns may
  // change with the next setlocale call.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  bool comma = false;
  // A name counts only if setlocale accepts it and localeconv then really gives ',' as the decimal
  // point. Names that are not installed just fail, and the next one is tried.
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8",
                           "ru_RU.UTF-8", "nl_NL.UTF-8", "es_ES.UTF-8", "it_IT.UTF-8"})
    if (std::setlocale(LC_NUMERIC, name) &&
        std::string_view(std::localeconv()->decimal_point) == ",") {
      comma = true;
      break;
    }
  // The saved locale is put back before skipping, so later tests do not run under whichever locale
  // was tried last.
  if (!comma) {
    std::setlocale(LC_NUMERIC, before.c_str());
    GTEST_SKIP() << "no locale with a decimal comma is installed";
  }
  // A default place suffices: these values are plain numbers and one call, with nothing around
  // them.
  TValuePlace place;
  const TValueJudgement currency =
      JudgeNumberValue("1.5e20", TNumberTarget::Currency, place, TTestNames());
  const TValueJudgement whole =
      JudgeNumberValue("Round(2.5e19)", TNumberTarget::Whole, place, TTestNames());
  // Each value fails only if read whole. A reading that stopped at the point would see 1, 2 and 9,
  // which all fit, whereas 9.3e14 lies just beyond Currency's limit of about 9.22e14.
  const TValueJudgement justBeyond =
      JudgeNumberValue("9.3e14", TNumberTarget::Currency, place, TTestNames());
  // The locale is restored before any check, so it is back as it was whatever the checks find.
  std::setlocale(LC_NUMERIC, before.c_str());
  EXPECT_EQ(currency.FFault, TValueFault::OutOfRange);
  EXPECT_EQ(whole.FFault, TValueFault::OutOfRange);
  EXPECT_EQ(justBeyond.FFault, TValueFault::OutOfRange);
}

// A whole number outside its field's range is stored cut; a pattern of
// bits that fits the field's size, or a cast, is not.
TEST(JudgeNumberValueRange, TellsAValueThatTheFieldStoresCut) {
  struct TCase {
    const char* FType;
    const char* FValue;
    bool FCut;
  };
  // '$FF' for Int8 and '$FFFFFFFFFFFFFFFF' for int64 are bit patterns of the field's size and are
  // not cut. '-1' for byte or UInt64 and '$1FFFF' for word lie outside the range and are cut,
  // unless cast as in 'Word($1FFFF)'.
  const TCase cases[] = {
      {"byte", "300", true},         {"byte", "255", false},
      {"byte", "-1", true},          {"Int8", "200", true},
      {"Int8", "-128", false},       {"integer", "3000000000", true},
      {"cardinal", "4294967295", false}, {"UInt64", "$FFFFFFFFFFFFFFFF", false},
      {"int64", "$FFFFFFFFFFFFFFFF", false}, {"UInt64", "-1", true},
      {"Int8", "$FF", false},        {"word", "$1FFFF", true},
      {"Word", "Word($1FFFF)", false}, {"byte", "255 + 1", true},
      {"byte", "High(Byte) + 1", true}, {"int64", "9223372036854775808", true},
      {"qword", "18446744073709551615", false}, {"smallint", "-$8001", true},
  };
  // One default place serves every row.
  const TValuePlace place;
  for (const TCase& c : cases) {
    // NumberTarget turns the row's type word into the target the value is judged for.
    const TValueJudgement judged =
        JudgeNumberValue(c.FValue, NumberTarget(c.FType), place, TTestNames());
    // Only the Cut verdict counts as cut; Ok, a refusal or Unsure all count as not cut.
    EXPECT_EQ(judged.FVerdict == TValueVerdict::Cut, c.FCut) << c.FType << ";" << c.FValue;
  }
}

// Each entry of the used units' names carries the type of the value it gives. Routines also say
// whether they need arguments and, in FCallValue, what a call gives.
TEST(UnitNames, KnowTheTypesOfTheirValues) {
  struct TCase {
    const char* FName;
    TValueType FValue;
  };
  const TCase cases[] = {
      {"Now", TValueType::Real},        {"MaxDateTime", TValueType::Real},
      {"True", TValueType::Bool},       {"PathDelim", TValueType::Char},
      {"EmptyStr", TValueType::Text},   {"ExitCode", TValueType::Ord},
      {"TDateTime", TValueType::Real},  {"Boolean", TValueType::Bool},
      {"DefaultFormatSettings", TValueType::Other}, {"GetCurrentDir", TValueType::Text},
      {"Currency", TValueType::Currency},
  };
  for (const TCase& c : cases) {
    const TUnitName* name = FindUnitName(c.FName);
    ASSERT_NE(name, nullptr) << c.FName;
    EXPECT_EQ(name->FValue, c.FValue) << c.FName;
  }
  // So a bare 'StrToInt' is no number, as the 'routine_that_needs_arguments' row expects.
  EXPECT_TRUE(FindUnitName("StrToInt")->FNeedsArguments);
  EXPECT_FALSE(FindUnitName("Random")->FNeedsArguments);  // one overload takes none
  // A call of IntToStr gives text, which is why 'IntToStr(5)' is refused as OtherType.
  EXPECT_EQ(FindUnitName("IntToStr")->FCallValue, TValueType::Text);
  EXPECT_EQ(FindUnitName("TRect"), nullptr);  // Types is not used
}

// Besides the types of values, entries tell a name's kind, a constant's value, a class's parent
// and whether only the shipped extra unit declares it.
TEST(UnitNames, KnowWhatTheUsedUnitsDeclare) {
  // Asked in capitals and still found, as MaxInt.
  const TUnitName* maxInt = FindUnitName("MAXINT");
  ASSERT_NE(maxInt, nullptr);  // ObjPas's, not System's smaller one
  EXPECT_EQ(maxInt->FKind, TUnitNameKind::OrdConst);
  // For an ordinal constant FLow holds the value: 2147483647 here, the 32-bit signed maximum.
  EXPECT_EQ(maxInt->FLow, 2147483647);
  const TUnitName* error = FindUnitName("EConvertError");
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->FKind, TUnitNameKind::Class);
  EXPECT_EQ(error->Parent(), "Exception");
  const TUnitName* mine = FindUnitName("TIniFileMine");
  ASSERT_NE(mine, nullptr);
  // FShippedOnly marks a name that only the shipped extra unit declares, so it counts only when
  // that unit is the one used.
  EXPECT_TRUE(mine->FShippedOnly);
  // A name that nothing declares gives nullptr; 'MaxWidth' is the undeclared name of the tables.
  EXPECT_EQ(FindUnitName("MaxWidth"), nullptr);
  ASSERT_NE(FindUnitName("SizeOf"), nullptr);  // the compiler's own
}

// The first type is the value's and the second the field's: an integer goes into a double, but a
// double does not go into an integer.
TEST(Assignable, FollowsTheCompilersConversions) {
  EXPECT_TRUE(Assignable("string", "TFileName"));
  EXPECT_TRUE(Assignable("ShortString", "string"));
  EXPECT_TRUE(Assignable("integer", "double"));
  EXPECT_FALSE(Assignable("double", "integer"));
  EXPECT_FALSE(Assignable("boolean", "integer"));
  EXPECT_TRUE(Assignable("TColor", "integer"));  // not known: no judgement
}

}  // namespace
}  // namespace morvane
