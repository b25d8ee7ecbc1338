/*
 * Tests the reading of help switches from the command line and the conversions between int, bool
 * and text. HelpLevel returns the level of the first help switch among the arguments, Short when
 * there are no arguments, and None when no argument is a switch.
 */
#include "velto.h"

#include <gtest/gtest.h>

#include <vector>

namespace morvane {
namespace {

// Wraps HelpLevel so that a case's braced list of arguments can be passed as it stands.
THelpLevel Level(std::vector<std::string_view> args) { return HelpLevel(args); }

TEST(HelpLevel, FirstSwitchOnTheLineDecides) {
  struct Case {
    std::vector<std::string_view> args;
    THelpLevel level;
  };
  constexpr THelpLevel kNone = THelpLevel::None, kShort = THelpLevel::Short,
                       kSimple = THelpLevel::Simple, kDetailed = THelpLevel::Detailed,
                       kVersion = THelpLevel::Version, kOptions = THelpLevel::Options;
  // One or two question marks, bare or after /, - or +, give Simple or Detailed, as does help in
  // any letter case. The double-dash forms and -h give Options or Version.
  const Case cases[] = {
      {{}, kShort},
      {{"Sample.txt"}, kNone},
      {{"/??"}, kDetailed}, {{"-??"}, kDetailed}, {{"+??"}, kDetailed}, {{"/???"}, kDetailed}, {{"/??x"}, kDetailed},
      {{"/?"}, kSimple}, {{"-?"}, kSimple}, {{"+?"}, kSimple},
      {{"/help"}, kSimple}, {{"/HELP"}, kSimple}, {{"-Help"}, kSimple}, {{"+help"}, kSimple},
      {{"??"}, kDetailed}, {{"??x"}, kDetailed},
      {{"?"}, kSimple},
      {{"help"}, kSimple}, {{"HELP"}, kSimple},
      {{"--help"}, kOptions}, {{"--HELP"}, kOptions}, {{"-h"}, kOptions}, {{"--version"}, kVersion}, {{"--Version"}, kVersion},
      // Not switches: looked for as files.
      {{"?x"}, kNone}, {{"/?x"}, kNone}, {{"/helpme"}, kNone}, {{"-"}, kNone}, {{"/"}, kNone}, {{""}, kNone},
      // A switch anywhere makes a help run; the first one wins.
      {{"Sample.txt", "/?"}, kSimple},
      {{"/??", "Sample.txt"}, kDetailed},
      {{"Sample.txt", "help", "/??"}, kSimple},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (auto a : c.args) shown += std::string(a) + " ";
    // Compared as ints so that a failed check prints both levels as numbers.
    EXPECT_EQ(static_cast<int>(Level(c.args)), static_cast<int>(c.level)) << "arguments: " << shown;
  }
}

TEST(BoolConversions, NonZeroIsTrueWithCapitals) {
  // Every nonzero value, negative ones too, is true.
  EXPECT_FALSE(IntToBool(0));
  EXPECT_TRUE(IntToBool(1));
  EXPECT_TRUE(IntToBool(2));
  EXPECT_TRUE(IntToBool(-1));
  EXPECT_EQ(BoolToText(true), "True");
  EXPECT_EQ(BoolToText(false), "False");
}

}  // namespace
}  // namespace morvane
