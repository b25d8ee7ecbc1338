#include <gtest/gtest.h>

#include <string>

#include "Morvane_Quoted.h"

namespace morvane {
namespace {

struct QuotedCase {
  const char* name;
  std::string text;
  std::string quoted;
};

class QuotedTest : public ::testing::TestWithParam<QuotedCase> {};

TEST_P(QuotedTest, ShowsTheTextSafeAndShort) {
  EXPECT_EQ(QuotedText(GetParam().text), GetParam().quoted);
}

const std::string k64(64, 'A');

INSTANTIATE_TEST_SUITE_P(
    Cases, QuotedTest,
    ::testing::Values(QuotedCase{"plain", "TName", "\"TName\""}, QuotedCase{"empty", "", "\"\""},
                      QuotedCase{"control_characters",
                                 std::string("a\rb\nc\td\0e\x1b[2Jf\x7fg\x01", 17),
                                 "\"a\\rb\\nc\\td\\0e\\x1b[2Jf\\x7fg\\x01\""},
                      // Multibyte characters (UTF-8, Shift-JIS with a backslash as its
                      // second byte) and backslashes stay as they are.
                      QuotedCase{"other_bytes", "T\xe8\xa1\xa8\x95\x5c\\r\xff",
                                 "\"T\xe8\xa1\xa8\x95\x5c\\r\xff\""},
                      QuotedCase{"sixty_four_bytes", k64, "\"" + k64 + "\""},
                      QuotedCase{"sixty_five_bytes", k64 + "B", "\"" + k64 + "...\" (65 bytes)"},
                      QuotedCase{"long_with_controls", std::string(70, '\x1b'),
                                 "\"" +
                                     [] {
                                       std::string s;
                                       for (int i = 0; i < 64; ++i) s += "\\x1b";
                                       return s;
                                     }() +
                                     "...\" (70 bytes)"},
                      // A UTF-8 character across the cut is left out whole.
                      QuotedCase{"utf8_across_the_cut", std::string(63, 'A') + "\xe8\xa1\xa8" + "B",
                                 "\"" + std::string(63, 'A') + "...\" (67 bytes)"},
                      QuotedCase{"utf8_before_the_cut",
                                 std::string(61, 'A') + "\xe8\xa1\xa8" + "BC",
                                 "\"" + std::string(61, 'A') + "\xe8\xa1\xa8...\" (66 bytes)"}),
    [](const ::testing::TestParamInfo<QuotedCase>& info) { return info.param.name; });

TEST(ShownText, IsQuotedTextWithoutTheQuotes) {
  EXPECT_EQ(ShownText("a\x1b"), "a\\x1b");
  EXPECT_EQ(ShownText(std::string(100000000, 'T')), std::string(64, 'T') + "... (100000000 bytes)");
}

TEST(AppendEscaped, KeepsTheWholeText) {
  std::string out = "x";
  AppendEscaped(out, std::string(100, '\r'));
  EXPECT_EQ(out.size(), 201u);
}

}  // namespace
}  // namespace morvane
