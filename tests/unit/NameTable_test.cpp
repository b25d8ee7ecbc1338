#include "Morvane_NameTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvane {
namespace {

TEST(NameTable, LetterCaseIgnoredAndTheFirstSpellingKept) {
  TNameTable<int> table;
  EXPECT_EQ(table.Find("FValue"), table.kNone);
  const auto [first, added] = table.Add("FValue", 1);
  EXPECT_TRUE(added);
  const auto [again, addedAgain] = table.Add("fVALUE", 2);
  EXPECT_FALSE(addedAgain) << "the same name in another case";
  EXPECT_EQ(again, first);
  EXPECT_EQ(table.Name(first), "FValue");
  EXPECT_EQ(table.At(first), 1);
  ASSERT_NE(table.Value("FVALUE"), nullptr);
  EXPECT_EQ(*table.Value("FVALUE"), 1);
  // Bit 5 folds "@" onto "`" in the hash, not in the comparison.
  EXPECT_EQ(table.Value("@a"), nullptr);
  table.Add("@a", 3);
  EXPECT_EQ(table.Value("`a"), nullptr);
  EXPECT_EQ(table.Value("FValu"), nullptr);
  EXPECT_EQ(table.Value(""), nullptr);
  EXPECT_EQ(table.Size(), 2u);
}

TEST(NameTable, HashIgnoresLetterCaseOnly) {
  EXPECT_EQ(NameHash("TItem00001"), NameHash("titem00001"));
  EXPECT_EQ(NameHash("a_Long_Name_Of_Many_Words"), NameHash("A_LONG_NAME_OF_MANY_WORDS"));
  EXPECT_NE(NameHash("TItem00001"), NameHash("TItem00002"));
  EXPECT_NE(NameHash("a"), NameHash("a "));
}

// Through growth and clearing, both while the table is small for its room
// (one sweep) and after it grew (run by run): every name stays findable,
// none other appears, and a cleared table is empty and usable.
TEST(NameTable, GrowsAndClearsWithoutLosingNames) {
  TNameTable<int> table;
  int round = 0;
  for (int count : {5, 20, 5000, 5, 3, 5000}) {
    SCOPED_TRACE(count);
    auto name = [&](int i) { return "F" + std::to_string(round) + "_" + std::to_string(i); };
    // The table keeps views: the names live here, in place, until the end.
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(name(i));
    for (int i = 0; i < count; ++i) EXPECT_TRUE(table.Add(names[i], i).second);
    for (int i = 0; i < count; ++i) {
      const int* value = table.Value(name(i));
      ASSERT_NE(value, nullptr) << name(i);
      EXPECT_EQ(*value, i);
    }
    EXPECT_EQ(table.Value(name(count)), nullptr);
    EXPECT_EQ(table.Size(), static_cast<size_t>(count));
    table.Clear();
    EXPECT_EQ(table.Size(), 0u);
    for (int i = 0; i < count; ++i) EXPECT_EQ(table.Value(name(i)), nullptr) << name(i);
    ++round;
  }
}

}  // namespace
}  // namespace morvane
