#include "Morvane_Pascal.h"

#include <gtest/gtest.h>

#include <string>

namespace morvane {
namespace {

// Every reserved word of Free Pascal in Delphi mode, in three letter cases,
// is one; words next to them are not.
TEST(Pascal, ReservedWordsInAnyLetterCase) {
  const char* reserved[] = {
      "and", "array", "as", "asm", "begin", "bitpacked", "case", "class", "const",
      "constructor", "destructor", "dispinterface", "div", "do", "downto", "else", "end",
      "except", "exports", "file", "finalization", "finally", "for", "function", "goto", "if",
      "implementation", "in", "inherited", "initialization", "interface", "is", "label",
      "library", "mod", "nil", "not", "object", "of", "or", "otherwise", "packed", "procedure",
      "program", "property", "raise", "record", "repeat", "resourcestring", "set", "shl", "shr",
      "string", "then", "threadvar", "to", "try", "type", "unit", "until", "uses", "var",
      "while", "with", "xor"};
  for (const std::string word : reserved) {
    std::string upper = word, mixed = word;
    for (char& c : upper) c = static_cast<char>(c - 'a' + 'A');
    mixed[0] = upper[0];
    EXPECT_TRUE(IsReservedWord(word)) << word;
    EXPECT_TRUE(IsReservedWord(upper)) << upper;
    EXPECT_TRUE(IsReservedWord(mixed)) << mixed;
    EXPECT_FALSE(IsReservedWord(word + "s")) << word << "s";
    EXPECT_FALSE(IsReservedWord("_" + word)) << "_" << word;
  }
  for (const char* word : {"", "a", "x", "egin", "nd", "rray", "begun", "ends", "fun", "Self", "out", "constref",
                           "Integer", "abcdefghijklmnopqrstuvwxyz"})
    EXPECT_FALSE(IsReservedWord(word)) << word;
  // As a parameter, three more; in a class, the visibility words too.
  for (const char* word : {"out", "OUT", "self", "constref", "ConstRef", "begin"})
    EXPECT_TRUE(IsReservedAsParameter(word)) << word;
  for (const char* word : {"private", "Published", "STRICT", "self", "end"})
    EXPECT_TRUE(IsReservedInClass(word)) << word;
  EXPECT_FALSE(IsReservedAsParameter("outs"));
  EXPECT_FALSE(IsReservedInClass("publics"));
}

}  // namespace
}  // namespace morvane
