#include "Morvane_NameIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvane {
namespace {

TEST(NameIndex, FindsExactlyTheNamesAdded) {
  TNameIndex index;
  EXPECT_FALSE(index.Contains("Fxxx"));
  EXPECT_TRUE(index.Insert("Fxxx"));
  EXPECT_TRUE(index.Contains("Fxxx"));
  EXPECT_FALSE(index.Contains("fxxx")) << "case counts";
  EXPECT_FALSE(index.Contains("Fxx"));
  EXPECT_FALSE(index.Contains("Fxxxx"));
  EXPECT_FALSE(index.Insert("Fxxx")) << "already there";
  EXPECT_EQ(index.Size(), 1u);
}

TEST(NameIndex, EmptyNameIsANameLikeAnyOther) {
  TNameIndex index;
  EXPECT_FALSE(index.Contains(""));
  EXPECT_TRUE(index.Insert(std::string_view{}));
  EXPECT_TRUE(index.Contains(""));
  EXPECT_FALSE(index.Insert(""));
}

// Through many growths, past any reserve, with and without one: every name
// stays findable and no other name appears.
TEST(NameIndex, GrowsWithoutLosingNames) {
  std::vector<std::string> names;
  for (int i = 0; i < 5000; ++i) names.push_back(std::string("F").append(std::to_string(i)));
  for (size_t reserve : {size_t{0}, size_t{10}, size_t{5000}}) {
    TNameIndex index;
    index.Reserve(reserve);
    for (const std::string& name : names) EXPECT_TRUE(index.Insert(name));
    for (const std::string& name : names) {
      EXPECT_TRUE(index.Contains(name)) << name;
      EXPECT_FALSE(index.Insert(name)) << name;
    }
    EXPECT_FALSE(index.Contains("F5000"));
    EXPECT_FALSE(index.Contains("F-1"));
    EXPECT_EQ(index.Size(), names.size());
  }
}

}  // namespace
}  // namespace morvane
