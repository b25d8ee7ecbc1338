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

// A text shows as it is unless it holds a control character, wherever it
// stands in a text of any length (the text is looked at a word of bytes at
// a time); bytes next to the control ranges, and bytes of 0x80 and more,
// show as they are.  Quoted or cut, a text of more than 64 bytes does not.
TEST(ShownAsItIs, TellsControlCharactersAtEveryPlace) {
  for (size_t size = 1; size <= 20; ++size) {
    for (size_t at = 0; at < size; ++at) {
      std::string text(size, 'a');
      for (const char c : {'\0', '\x01', '\t', '\x1f', '\x7f'}) {
        text[at] = c;
        EXPECT_FALSE(EscapedAsItIs(text)) << size << " " << at << " " << int(c);
      }
      for (const char c : {' ', '~', '\x80', '\x9f', '\xff'}) {
        text[at] = c;
        EXPECT_TRUE(EscapedAsItIs(text)) << size << " " << at << " " << int(c);
        EXPECT_TRUE(ShownAsItIs(text)) << size << " " << at << " " << int(c);
      }
    }
  }
  EXPECT_TRUE(ShownAsItIs(std::string(64, 'a')));
  EXPECT_FALSE(ShownAsItIs(std::string(65, 'a')));
  EXPECT_TRUE(EscapedAsItIs(std::string(65, 'a')));
}

}  // namespace
}  // namespace morvane
