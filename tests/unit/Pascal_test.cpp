#include "Morvane_Pascal.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

namespace morvane {
namespace {

// The type words: kind in any letter case, the range of the whole-number
// types (what System declares), and the names that are one type.
TEST(Pascal, TypeWordsWithTheirKindAndRange) {
  struct TRow {
    const char* FWord;
    TTypeKind FKind;
    int64_t FLow;
    uint64_t FHigh;
  };
  const TRow rows[] = {
      {"Int8", TTypeKind::Whole, -128, 127},
      {"INT16", TTypeKind::Whole, -32768, 32767},
      {"int32", TTypeKind::Whole, INT32_MIN, INT32_MAX},
      {"Int64", TTypeKind::Whole, INT64_MIN, INT64_MAX},
      {"UInt8", TTypeKind::Whole, 0, 255},
      {"UInt16", TTypeKind::Whole, 0, 65535},
      {"UInt32", TTypeKind::Whole, 0, UINT32_MAX},
      {"UInt64", TTypeKind::Whole, 0, UINT64_MAX},
      {"QWord", TTypeKind::Whole, 0, UINT64_MAX},
      {"NativeInt", TTypeKind::Whole, INTPTR_MIN, INTPTR_MAX},
      {"NativeUInt", TTypeKind::Whole, 0, UINTPTR_MAX},
      {"LongBool", TTypeKind::Boolean, 0, 0},
      {"bytebool", TTypeKind::Boolean, 0, 0},
      {"WordBool", TTypeKind::Boolean, 0, 0},
      {"Char", TTypeKind::Char, 0, 0},
      {"AnsiChar", TTypeKind::Char, 0, 0},
      {"WIDECHAR", TTypeKind::Char, 0, 0},
      {"TDateTime", TTypeKind::Real, 0, 0},
      {"UnicodeChar", TTypeKind::Unknown, 0, 0},
      {"Int", TTypeKind::Unknown, 0, 0},
      {"UInt128", TTypeKind::Unknown, 0, 0},
      {"TDate", TTypeKind::Unknown, 0, 0},
  };
  for (const TRow& row : rows) {
    const TTypeWord& word = TypeWordOf(row.FWord);
    EXPECT_EQ(word.FKind, row.FKind) << row.FWord;
    EXPECT_EQ(word.FLow, row.FLow) << row.FWord;
    EXPECT_EQ(word.FHigh, row.FHigh) << row.FWord;
  }
  for (auto [a, b] : {std::pair{"Int32", "Integer"}, {"UInt64", "qword"}, {"Int8", "ShortInt"},
                      {"UInt32", "LongWord"}, {"Char", "AnsiChar"}, {"UInt8", "Byte"}})
    EXPECT_TRUE(SameType(a, b)) << a << " " << b;
  for (auto [a, b] : {std::pair{"Int32", "Int64"}, {"Char", "WideChar"}, {"TDateTime", "Double"},
                      {"LongBool", "Boolean"}})
    EXPECT_FALSE(SameType(a, b)) << a << " " << b;
  EXPECT_TRUE(IsOneCharacter("x"));
  EXPECT_TRUE(IsOneCharacter("''"));
  EXPECT_TRUE(IsOneCharacter(" "));
  for (const char* value : {"", "'", "ab", "'''", "\xE3\x81\x82"})
    EXPECT_FALSE(IsOneCharacter(value)) << value;
}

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

// An apostrophe, a CR or a Ctrl-Z at any place of a text of any length up
// to 20 bytes is seen (the text is looked at a word of bytes at a time);
// an apostrophe written twice is no fault, and a line end weighs less than
// a single apostrophe.
TEST(Pascal, TextLiteralFaultAtEveryPlace) {
  for (size_t size = 1; size <= 20; ++size) {
    const std::string plain(size, 'a');
    EXPECT_EQ(TextLiteralFault(plain), TLiteralFault::None) << size;
    for (size_t at = 0; at < size; ++at) {
      std::string text = plain;
      text[at] = '\'';
      EXPECT_EQ(TextLiteralFault(text), TLiteralFault::SingleApostrophe) << size << " " << at;
      text.insert(at, 1, '\'');
      EXPECT_EQ(TextLiteralFault(text), TLiteralFault::None) << size << " " << at;
      for (const char end : {'\r', '\x1A'}) {
        text = plain;
        text[at] = end;
        EXPECT_EQ(TextLiteralFault(text), TLiteralFault::LineEnd) << size << " " << at;
        text[size - 1 - at] = '\'';
        EXPECT_EQ(TextLiteralFault(text), TLiteralFault::SingleApostrophe) << size << " " << at;
      }
    }
  }
  EXPECT_EQ(TextLiteralFault(""), TLiteralFault::None);
  EXPECT_EQ(TextLiteralFault("it''s\x1a\r"), TLiteralFault::LineEnd);
}

TEST(ItemName, DropsExactlyTheFirstCharacter) {
  EXPECT_EQ(ItemName("Fxxx"), "xxx");
  EXPECT_EQ(ItemName("TOption"), "Option");
  EXPECT_EQ(ItemName("Section"), "ection");
  EXPECT_EQ(ItemName("F"), "");
  EXPECT_EQ(ItemName(""), "");
}

}  // namespace
}  // namespace morvane
