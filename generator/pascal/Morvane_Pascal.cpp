#include "Morvane_Pascal.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "Morvane_ByteScan.h"
#include "Morvane_WordSet.h"

namespace morvane {

namespace {

constexpr bool IsBlank(char c) { return IsLineBlank(c); }

constexpr std::array<std::string_view, 65> kReservedWords = {
    "and", "array", "as", "asm", "begin", "bitpacked", "case", "class", "const", "constructor",
    "destructor", "dispinterface", "div", "do", "downto", "else", "end", "except", "exports",
    "file", "finalization", "finally", "for", "function", "goto", "if", "implementation", "in",
    "inherited", "initialization", "interface", "is", "label", "library", "mod", "nil", "not",
    "object", "of", "or", "otherwise", "packed", "procedure", "program", "property", "raise",
    "record", "repeat", "resourcestring", "set", "shl", "shr", "string", "then", "threadvar",
    "to", "try", "type", "unit", "until", "uses", "var", "while", "with", "xor",
};
// Not reserved, but no field of a class can have these names...
constexpr std::array<std::string_view, 6> kNotInClass = {"private", "protected", "public",
                                                         "published", "self", "strict"};
// ... nor a parameter these.
constexpr std::array<std::string_view, 3> kNotAsParameter = {"constref", "out", "self"};

// All of those words in one table, each with where it cannot stand as a
// name, so that a name is looked up once whatever it is asked about.
enum : uint8_t { kInClass = 1, kAsParameter = 2, kAnywhere = kInClass | kAsParameter | 4 };
struct TReserved {
  static constexpr size_t kMost =
      kReservedWords.size() + kNotInClass.size() + kNotAsParameter.size();
  std::array<std::string_view, kMost> FWords{};
  std::array<uint8_t, kMost> FWhere{};
  size_t FCount = 0;

  constexpr void Add(std::string_view word, uint8_t where) {
    size_t w = 0;
    while (w < FCount && FWords[w] != word) ++w;
    if (w == FCount) FWords[FCount++] = word;
    FWhere[w] |= where;
  }
};
constexpr TReserved kReserved = [] {
  TReserved reserved;
  for (std::string_view word : kReservedWords) reserved.Add(word, kAnywhere);
  for (std::string_view word : kNotInClass) reserved.Add(word, kInClass);
  for (std::string_view word : kNotAsParameter) reserved.Add(word, kAsParameter);
  return reserved;
}();

// Where `word` cannot stand as a name (0: anywhere it can).
uint8_t ReservedWhere(std::string_view word) {
  static constexpr TWordSet<TReserved::kMost> kSet(
      std::span(kReserved.FWords.data(), kReserved.FCount));
  const size_t found = kSet.Find(word);
  return found == kSet.kNone ? 0 : kReserved.FWhere[found];
}

constexpr int64_t kNativeLow = sizeof(void*) == 8 ? INT64_MIN : INT32_MIN;
constexpr int64_t kNativeHigh = sizeof(void*) == 8 ? INT64_MAX : INT32_MAX;
constexpr uint64_t kNativeUHigh = sizeof(void*) == 8 ? UINT64_MAX : UINT32_MAX;

constexpr std::string_view kNativeAlias = sizeof(void*) == 8 ? "int64" : "longint";
constexpr std::string_view kNativeUAlias = sizeof(void*) == 8 ? "qword" : "cardinal";

// Every type word of a definition file, with its kind, range and the type
// it is another name of.
constexpr std::array<TTypeWord, 41> kTypeWords = {{
    {"ansistring", TTypeKind::Text, 0, 0, "string"},
    {"rawbytestring", TTypeKind::Text},
    {"shortstring", TTypeKind::Text},
    {"string", TTypeKind::Text},
    {"tcaption", TTypeKind::Text},
    {"tfilename", TTypeKind::Text},
    {"unicodestring", TTypeKind::Text},
    {"utf8string", TTypeKind::Text},
    {"widestring", TTypeKind::Text},
    {"shortint", TTypeKind::Whole, INT8_MIN, INT8_MAX},
    {"int8", TTypeKind::Whole, INT8_MIN, INT8_MAX, "shortint"},
    {"smallint", TTypeKind::Whole, INT16_MIN, INT16_MAX},
    {"int16", TTypeKind::Whole, INT16_MIN, INT16_MAX, "smallint"},
    {"integer", TTypeKind::Whole, INT32_MIN, INT32_MAX, "longint"},
    {"longint", TTypeKind::Whole, INT32_MIN, INT32_MAX},
    {"int32", TTypeKind::Whole, INT32_MIN, INT32_MAX, "longint"},
    {"int64", TTypeKind::Whole, INT64_MIN, INT64_MAX},
    {"nativeint", TTypeKind::Whole, kNativeLow, kNativeHigh, kNativeAlias},
    {"byte", TTypeKind::Whole, 0, UINT8_MAX},
    {"uint8", TTypeKind::Whole, 0, UINT8_MAX, "byte"},
    {"word", TTypeKind::Whole, 0, UINT16_MAX},
    {"uint16", TTypeKind::Whole, 0, UINT16_MAX, "word"},
    {"cardinal", TTypeKind::Whole, 0, UINT32_MAX},
    {"longword", TTypeKind::Whole, 0, UINT32_MAX, "cardinal"},
    {"uint32", TTypeKind::Whole, 0, UINT32_MAX, "cardinal"},
    {"qword", TTypeKind::Whole, 0, UINT64_MAX},
    {"uint64", TTypeKind::Whole, 0, UINT64_MAX, "qword"},
    {"nativeuint", TTypeKind::Whole, 0, kNativeUHigh, kNativeUAlias},
    {"single", TTypeKind::Real},
    {"double", TTypeKind::Real},
    {"extended", TTypeKind::Real},
    {"real", TTypeKind::Real},
    {"currency", TTypeKind::Real},
    {"tdatetime", TTypeKind::Real},
    {"boolean", TTypeKind::Boolean},
    {"longbool", TTypeKind::Boolean},
    {"bytebool", TTypeKind::Boolean},
    {"wordbool", TTypeKind::Boolean},
    {"char", TTypeKind::Char, 0, 0, "ansichar"},
    {"ansichar", TTypeKind::Char},
    {"widechar", TTypeKind::Char},
}};

}  // namespace

const TTypeWord& TypeWordOf(std::string_view typeWord) {
  static constexpr std::array<std::string_view, kTypeWords.size()> kWords = [] {
    std::array<std::string_view, kTypeWords.size()> words{};
    for (size_t w = 0; w < words.size(); ++w) words[w] = kTypeWords[w].FWord;
    return words;
  }();
  static constexpr TWordSet<kWords.size()> kSet(kWords);
  static constexpr TTypeWord kNone{};
  const size_t found = kSet.Find(typeWord);
  return found == kSet.kNone ? kNone : kTypeWords[found];
}

std::span<const TTypeWord> TypeWords() { return kTypeWords; }

bool IsOneCharacter(std::string_view value) {
  return (value.size() == 1 && value[0] != '\'') || value == "''";
}

std::string CanonicalType(std::string_view typeWord) {
  const TTypeWord& word = TypeWordOf(TrimBlanks(typeWord));
  if (!word.FAliasOf.empty()) return std::string(word.FAliasOf);
  std::string lower(TrimBlanks(typeWord));
  for (char& c : lower) c = Lower(c);
  return lower;
}

bool SameType(std::string_view a, std::string_view b) {
  a = TrimBlanks(a);
  b = TrimBlanks(b);
  return SameName(a, b) || CanonicalType(a) == CanonicalType(b);
}

bool IsIdentifier(std::string_view text) {
  // For each byte: 1 for a letter or "_", 2 for a digit (one look each).
  static constexpr std::array<uint8_t, 256> kKinds = [] {
    std::array<uint8_t, 256> kinds{};
    for (int c = 0; c < 256; ++c)
      kinds[c] = IsLetter(static_cast<char>(c)) ? 1 : IsDigit(static_cast<char>(c)) ? 2 : 0;
    return kinds;
  }();
  auto kind = [](char c) { return kKinds[static_cast<unsigned char>(c)]; };
  if (text.empty() || kind(text[0]) != 1) return false;
  return std::all_of(text.begin(), text.end(), [&](char c) { return kind(c) != 0; });
}

std::span<const std::string_view> ReservedWords() {
  return {kReserved.FWords.data(), kReserved.FCount};
}

bool IsReservedWord(std::string_view word) { return ReservedWhere(word) == kAnywhere; }

bool IsReservedInClass(std::string_view word) { return (ReservedWhere(word) & kInClass) != 0; }

bool IsReservedAsParameter(std::string_view word) {
  return (ReservedWhere(word) & kAsParameter) != 0;
}

namespace {

// Does `text` hold an apostrophe, a CR or a Ctrl-Z?  (The text values of
// a file are judged field by field, and nearly all hold none.)
bool HoldsLiteralBreak(std::string_view text) {
  return AnyByte(
      text,
      [](uint64_t word, uint64_t ones) {
        return (ZeroBytes(word ^ Repeated(ones, '\''), ones) |
                ZeroBytes(word ^ Repeated(ones, '\r'), ones) |
                ZeroBytes(word ^ Repeated(ones, 0x1A), ones)) != 0;
      },
      [](char c) { return c == '\'' || c == '\r' || c == '\x1A'; });
}

}  // namespace

TLiteralFault TextLiteralFault(std::string_view text) {
  if (!HoldsLiteralBreak(text)) return TLiteralFault::None;
  bool lineEnd = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\'') {
      if (i + 1 == text.size() || text[i + 1] != '\'') return TLiteralFault::SingleApostrophe;
      ++i;
    } else if (c == '\r' || c == '\x1A') {
      lineEnd = true;
    }
  }
  return lineEnd ? TLiteralFault::LineEnd : TLiteralFault::None;
}

bool ApostrophesPaired(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\'') continue;
    if (i + 1 == text.size() || text[i + 1] != '\'') return false;
    ++i;
  }
  return true;
}

}  // namespace morvane
