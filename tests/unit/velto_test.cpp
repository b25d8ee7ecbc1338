#include "velto.h"

#include <gtest/gtest.h>

#include <vector>

namespace morvane {
namespace {

int Level(std::vector<std::string_view> args) { return HelpLevel(args); }

TEST(HelpLevel, FirstSwitchOnTheLineDecides) {
  struct Case {
    std::vector<std::string_view> args;
    int level;
  };
  const Case cases[] = {
      {{}, 9},
      {{"Sample.txt"}, 0},
      {{"/??"}, 3}, {{"-??"}, 3}, {{"+??"}, 3}, {{"/???"}, 3}, {{"/??x"}, 3},
      {{"/?"}, 2}, {{"-?"}, 2}, {{"+?"}, 2},
      {{"/help"}, 1}, {{"/HELP"}, 1}, {{"-Help"}, 1}, {{"+help"}, 1},
      {{"??"}, 8}, {{"??x"}, 8},
      {{"?"}, 7},
      {{"help"}, 6}, {{"HELP"}, 6},
      {{"--help"}, 1}, {{"--HELP"}, 1}, {{"--version"}, 10}, {{"--Version"}, 10},
      // Not switches: looked for as files.
      {{"?x"}, 0}, {{"/?x"}, 0}, {{"/helpme"}, 0}, {{"-"}, 0}, {{"/"}, 0}, {{""}, 0},
      // A switch anywhere makes a help run; the first one wins.
      {{"Sample.txt", "/?"}, 2},
      {{"/??", "Sample.txt"}, 3},
      {{"Sample.txt", "help", "/??"}, 6},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (auto a : c.args) shown += std::string(a) + " ";
    EXPECT_EQ(Level(c.args), c.level) << "arguments: " << shown;
  }
}

TEST(BoolConversions, NonZeroIsTrueWithCapitals) {
  EXPECT_FALSE(IntToBool(0));
  EXPECT_TRUE(IntToBool(1));
  EXPECT_TRUE(IntToBool(2));
  EXPECT_TRUE(IntToBool(-1));
  EXPECT_EQ(BoolToText(true), "True");
  EXPECT_EQ(BoolToText(false), "False");
}

}  // namespace
}  // namespace morvane
