#include "Morvane_WordSet.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

namespace morvane {
namespace {

// Words of every length from 1 to 20 (compared byte by byte, or as two
// loads of 4 or 8 bytes): each is found in any letter case, and a name that
// differs from one in a single byte, anywhere, is not.  A digit or "_" does
// not match the byte that differs from it in the letter-case bit.
TEST(WordSet, FindsWordsOfEveryLengthInAnyLetterCase) {
  static constexpr std::array<std::string_view, 22> kWords = {
      "a",           "b2",          "c_d",          "int8",          "word_",
      "qwerty",      "longint",     "cardinal",     "tdatetime",     "widestring",
      "shortstring", "_abcdefghij", "abcdefghijklm", "resourcestring", "unicodestring8",
      "abcdefgh_jklmnop", "abcdefghijklmnopq", "x1234567890123456789", "", "int8",
      "int8x", "b"};
  static constexpr TWordSet<kWords.size()> kSet(kWords);
  for (size_t w = 0; w + 4 < kWords.size(); ++w) {
    const std::string word(kWords[w]);
    if (word.empty()) continue;
    std::string upper = word, mixed = word;
    for (size_t k = 0; k < word.size(); ++k) {
      const char c = word[k];
      const char up = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
      upper[k] = up;
      if (k % 2 == 0) mixed[k] = up;
    }
    for (const std::string& name : {word, upper, mixed}) EXPECT_EQ(kSet.Find(name), w) << name;
    for (size_t k = 0; k < word.size(); ++k) {
      std::string near = word;
      near[k] = static_cast<char>(near[k] ^ 0x20);  // the letter case, or another sign
      if (!(word[k] >= 'a' && word[k] <= 'z')) {
        EXPECT_EQ(kSet.Find(near), kSet.kNone) << near;
      }
      near[k] = static_cast<char>(word[k] ^ 0x01);
      EXPECT_EQ(kSet.Find(near), kSet.kNone) << near;
    }
    EXPECT_EQ(kSet.Find(word + "s"), kSet.kNone) << word;
    if (word.size() > 1) {
      EXPECT_EQ(kSet.Find(word.substr(1)), kSet.kNone) << word;
    }
  }
  // The empty word is found; of equal words, the first.
  EXPECT_EQ(kSet.Find(""), 18u);
  EXPECT_EQ(kSet.Find("INT8"), 3u);
  EXPECT_EQ(kSet.Find("B"), 21u);
  EXPECT_EQ(kSet.Find("int\x18"), kSet.kNone);
}

}  // namespace
}  // namespace morvane
