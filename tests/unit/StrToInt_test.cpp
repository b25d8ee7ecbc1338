/*
 * TryStrToInt takes optional leading spaces or tabs, an optional sign, and then decimal digits or
 * hex after "$" or "0x". It must land inside the int32 range, and anything else gives an empty
 * optional. StrToIntDef falls back to its default only when that parse refuses.
 */
#include "Morvane_StrToInt.h"

#include <gtest/gtest.h>

namespace morvane {
namespace {

TEST(StrToInt, AcceptsWhatPascalAccepts) {
  struct Case {
    std::string_view text;
    int32_t value;
  };
  const Case ok[] = {
      {"0", 0},           {"1", 1},           {"-1", -1},         {"+7", 7},
      {"  12", 12},       {"\t\t-3", -3},     {"007", 7},         {"$ff", 255},
      {"$FF", 255},       {"0x10", 16},       {"0X1f", 31},       {"-$10", -16},
      {"2147483647", 2147483647},             {"-2147483648", INT32_MIN},
      {"$7FFFFFFF", INT32_MAX},
  };
  for (const Case& c : ok) {
    auto got = TryStrToInt(c.text);
    ASSERT_TRUE(got.has_value()) << "'" << c.text << "'";
    EXPECT_EQ(*got, c.value) << "'" << c.text << "'";
  }
}

// Trailing blanks, a newline or an embedded NUL, a blank after the sign, a bare prefix, and values
// past int32 are all refused, including "$80000000", which does not wrap to a negative number.
TEST(StrToInt, RefusesTheRest) {
  const std::string_view bad[] = {
      "",     " ",   "abc",  "1 ",         "1x",          "12abc",       "+",   "-",
      "$",    "0x",  "$g",   "1.5",        "2147483648",  "-2147483649", "$80000000",
      "99999999999999999999", "1\n", std::string_view("1\0", 2), "x10", "- 1",
  };
  for (std::string_view text : bad) EXPECT_FALSE(TryStrToInt(text).has_value()) << "'" << text << "'";
}

// "4" parses, so the default is ignored; "four" is refused, so the default comes back.
TEST(StrToInt, DefaultOnlyWhenRefused) {
  EXPECT_EQ(StrToIntDef("4", 2), 4);
  EXPECT_EQ(StrToIntDef("four", 2), 2);
}

}  // namespace
}  // namespace morvane
