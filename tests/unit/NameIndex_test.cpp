#include "Morvane_NameIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Morvane_NameTable.h"
#include "Morvane_Pascal.h"

namespace morvane {
namespace {

TEST(NameIndex, FindsExactlyTheNamesAdded) {
  TNameIndex index;
  EXPECT_FALSE(index.Contains("Fxxx"));
  EXPECT_FALSE(index.Insert("Fxxx").FSame);
  EXPECT_TRUE(index.Contains("Fxxx"));
  EXPECT_FALSE(index.Contains("fxxx")) << "case counts";
  EXPECT_FALSE(index.Contains("Fxx"));
  EXPECT_FALSE(index.Contains("Fxxxx"));
  EXPECT_TRUE(index.Insert("Fxxx").FSame) << "already there";
  EXPECT_EQ(index.Size(), 1u);
}

TEST(NameIndex, EmptyNameIsANameLikeAnyOther) {
  TNameIndex index;
  EXPECT_FALSE(index.Contains(""));
  EXPECT_FALSE(index.Insert(std::string_view{}).FSame);
  EXPECT_TRUE(index.Contains(""));
  EXPECT_TRUE(index.Insert("").FSame);
}

// A name is akin to an earlier one when both give the same item (trimmed,
// less the first letter), letter case ignored; the item's hash comes back.
TEST(NameIndex, TellsNamesOfTheSameItem) {
  struct TRow {
    const char* FEarlier;
    const char* FName;
    bool FSame;
    bool FAkin;
  };
  for (const TRow& row : {TRow{"FName", "FName", true, true},
                          TRow{"FName", "Fname", false, true},
                          TRow{"FName", "GNAME", false, true},
                          TRow{"FName", " FName ", false, true},
                          TRow{"FName", "FNames", false, false},
                          TRow{"FName", "FNam", false, false},
                          TRow{"F", "G", false, true},
                          TRow{"F", "", false, true}}) {
    TNameIndex index;
    index.Insert(row.FEarlier);
    const TNameIndex::TSeen seen = index.Insert(row.FName);
    EXPECT_EQ(seen.FSame, row.FSame) << row.FEarlier << " then " << row.FName;
    EXPECT_EQ(seen.FAkin, row.FAkin) << row.FEarlier << " then " << row.FName;
    const std::string_view name = row.FName;
    const std::string_view trimmed = TrimBlanks(name);
    EXPECT_EQ(seen.FItemHash, NameHash(trimmed.empty() ? trimmed : trimmed.substr(1)));
  }
}

// Through many growths, past any reserve, with and without one: every name
// stays findable and no other name appears; names that share a hash slot
// chain (here thousands of names akin in pairs) are told apart.
TEST(NameIndex, GrowsWithoutLosingNames) {
  std::vector<std::string> names;
  for (int i = 0; i < 5000; ++i) names.push_back(std::string("F").append(std::to_string(i)));
  for (size_t reserve : {size_t{0}, size_t{10}, size_t{5000}}) {
    TNameIndex index;
    index.Reserve(reserve);
    for (const std::string& name : names) EXPECT_FALSE(index.Insert(name).FAkin) << name;
    for (const std::string& name : names) {
      EXPECT_TRUE(index.Contains(name)) << name;
      EXPECT_TRUE(index.Insert(name).FSame) << name;
      const TNameIndex::TSeen other = index.Insert("G" + name.substr(1));
      EXPECT_FALSE(other.FSame) << name;
      EXPECT_TRUE(other.FAkin) << name;
    }
    EXPECT_FALSE(index.Contains("F5000"));
    EXPECT_FALSE(index.Contains("F-1"));
    EXPECT_EQ(index.Size(), 2 * names.size());
  }
}

// Many spellings of one item (letter case and first letter), then the
// spellings again: each is told from the others byte for byte, and all are
// of one item.  (A name's spellings once shared one probe chain, each
// compared with all before it.)
TEST(NameIndex, TellsTheSpellingsOfOneItemApart) {
  auto spelled = [](unsigned k) {
    std::string name = (k & 1) ? "G" : "F";
    for (unsigned bit = 1; bit < 14; ++bit)
      name += static_cast<char>((k >> bit & 1 ? 'A' : 'a') + bit);
    return name;
  };
  // The index holds views: the names stay put for it.
  std::vector<std::string> names;
  names.reserve(8192);
  for (unsigned k = 0; k < 8192; ++k) names.push_back(spelled(k));
  TNameIndex index;
  index.Insert("Fother");
  for (unsigned k = 0; k < 8192; ++k) {
    const TNameIndex::TSeen seen = index.Insert(names[k]);
    EXPECT_FALSE(seen.FSame) << spelled(k);
    EXPECT_EQ(seen.FAkin, k > 0) << spelled(k);
  }
  for (unsigned k = 0; k < 8192; ++k) {
    EXPECT_TRUE(index.Contains(names[k])) << names[k];
    EXPECT_TRUE(index.Insert(names[k]).FSame) << names[k];
  }
  EXPECT_FALSE(index.Contains("Hbcdefghijklmn")) << "a first letter not inserted";
  EXPECT_FALSE(index.Contains(" Fbcdefghijklmn")) << "blanks count in the spelling";
  EXPECT_TRUE(index.Insert(" Fbcdefghijklmn").FAkin);
  EXPECT_EQ(index.Size(), 8192u + 2);
}

}  // namespace
}  // namespace morvane
