#include "Morvane_Pascal.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace morvane {

namespace {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// `word` in lower case, in `buffer`; empty when it is longer than the
// buffer (and so none of the short words looked up here).
template <size_t N>
std::string_view Lowered(std::string_view word, std::array<char, N>& buffer) {
  if (word.size() > N) return {};
  for (size_t i = 0; i < word.size(); ++i) buffer[i] = Lower(word[i]);
  return {buffer.data(), word.size()};
}

// Is `word` one of `words` (lower case, sorted), letter case ignored?  One
// lower-case copy on the stack and a binary search: these run for every
// field of a file.
template <size_t N>
bool OneOf(std::string_view word, const std::array<std::string_view, N>& words) {
  std::array<char, 16> buffer;
  const std::string_view lower = Lowered(word, buffer);
  return !lower.empty() && std::binary_search(words.begin(), words.end(), lower);
}

// A set of lower-case words (at most 255), any letter case matching: open
// addressing over a word's length and first and last letters, so that a
// look-up is one or two probes and at most one comparison (these run for
// every name of a file).
template <size_t N>
class TWordSet {
 public:
  constexpr explicit TWordSet(const std::array<std::string_view, N>& words) : FWords(words) {
    static_assert(N < 256);
    for (size_t w = 0; w < N; ++w) {
      size_t i = Slot(words[w]);
      while (FSlots[i] != 0) i = (i + 1) & kMask;
      FSlots[i] = static_cast<uint8_t>(w + 1);
    }
  }

  static constexpr size_t kNone = SIZE_MAX;

  // The index of `word` in the words, or kNone.
  size_t Find(std::string_view word) const {
    if (word.empty()) return kNone;
    for (size_t i = Slot(word); FSlots[i] != 0; i = (i + 1) & kMask) {
      const std::string_view known = FWords[FSlots[i] - 1];
      if (known.size() != word.size()) continue;
      size_t k = 0;
      while (k < word.size() && Lower(word[k]) == known[k]) ++k;
      if (k == word.size()) return FSlots[i] - 1;
    }
    return kNone;
  }
  bool Contains(std::string_view word) const { return Find(word) != kNone; }

 private:
  static constexpr size_t kMask = 255;
  static constexpr size_t Slot(std::string_view word) {
    auto letter = [](char c) { return static_cast<size_t>(static_cast<unsigned char>(Lower(c))); };
    return (word.size() * 37 + letter(word.front()) * 11 + letter(word.back())) & kMask;
  }

  std::array<std::string_view, N> FWords;
  std::array<uint8_t, kMask + 1> FSlots{};
};

// For each length up to 15, the first letters of the words of that length
// in `words` (bit 0 for "a"): most names are rejected by one look at it.
template <size_t N>
constexpr std::array<uint32_t, 16> FirstLetters(const std::array<std::string_view, N>& words) {
  std::array<uint32_t, 16> masks{};
  for (std::string_view w : words)
    if (w.size() < 16) masks[w.size()] |= uint32_t{1} << (w[0] - 'a');
  return masks;
}

bool MayBeOneOf(std::string_view word, const std::array<uint32_t, 16>& masks) {
  if (word.empty() || word.size() >= 16) return false;
  const char first = Lower(word[0]);
  return first >= 'a' && first <= 'z' && (masks[word.size()] >> (first - 'a') & 1);
}

constexpr std::array<std::string_view, 65> kReserved = {
    "and", "array", "as", "asm", "begin", "bitpacked", "case", "class", "const", "constructor",
    "destructor", "dispinterface", "div", "do", "downto", "else", "end", "except", "exports",
    "file", "finalization", "finally", "for", "function", "goto", "if", "implementation", "in",
    "inherited", "initialization", "interface", "is", "label", "library", "mod", "nil", "not",
    "object", "of", "or", "otherwise", "packed", "procedure", "program", "property", "raise",
    "record", "repeat", "resourcestring", "set", "shl", "shr", "string", "then", "threadvar",
    "to", "try", "type", "unit", "until", "uses", "var", "while", "with", "xor",
};

constexpr std::array<uint32_t, 16> kReservedFirst = FirstLetters(kReserved);

constexpr int64_t kNativeLow = sizeof(void*) == 8 ? INT64_MIN : INT32_MIN;
constexpr int64_t kNativeHigh = sizeof(void*) == 8 ? INT64_MAX : INT32_MAX;
constexpr uint64_t kNativeUHigh = sizeof(void*) == 8 ? UINT64_MAX : UINT32_MAX;

// Every type word of a definition file, with its kind and range.
constexpr std::array<TTypeWord, 41> kTypeWords = {{
    {"ansistring", TTypeKind::Text},
    {"rawbytestring", TTypeKind::Text},
    {"shortstring", TTypeKind::Text},
    {"string", TTypeKind::Text},
    {"tcaption", TTypeKind::Text},
    {"tfilename", TTypeKind::Text},
    {"unicodestring", TTypeKind::Text},
    {"utf8string", TTypeKind::Text},
    {"widestring", TTypeKind::Text},
    {"shortint", TTypeKind::Whole, INT8_MIN, INT8_MAX},
    {"int8", TTypeKind::Whole, INT8_MIN, INT8_MAX},
    {"smallint", TTypeKind::Whole, INT16_MIN, INT16_MAX},
    {"int16", TTypeKind::Whole, INT16_MIN, INT16_MAX},
    {"integer", TTypeKind::Whole, INT32_MIN, INT32_MAX},
    {"longint", TTypeKind::Whole, INT32_MIN, INT32_MAX},
    {"int32", TTypeKind::Whole, INT32_MIN, INT32_MAX},
    {"int64", TTypeKind::Whole, INT64_MIN, INT64_MAX},
    {"nativeint", TTypeKind::Whole, kNativeLow, kNativeHigh},
    {"byte", TTypeKind::Whole, 0, UINT8_MAX},
    {"uint8", TTypeKind::Whole, 0, UINT8_MAX},
    {"word", TTypeKind::Whole, 0, UINT16_MAX},
    {"uint16", TTypeKind::Whole, 0, UINT16_MAX},
    {"cardinal", TTypeKind::Whole, 0, UINT32_MAX},
    {"longword", TTypeKind::Whole, 0, UINT32_MAX},
    {"uint32", TTypeKind::Whole, 0, UINT32_MAX},
    {"qword", TTypeKind::Whole, 0, UINT64_MAX},
    {"uint64", TTypeKind::Whole, 0, UINT64_MAX},
    {"nativeuint", TTypeKind::Whole, 0, kNativeUHigh},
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
    {"char", TTypeKind::Char},
    {"ansichar", TTypeKind::Char},
    {"widechar", TTypeKind::Char},
}};

}  // namespace

bool SameNameOfSameSize(std::string_view a, std::string_view b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

const TTypeWord& TypeWordOf(std::string_view typeWord) {
  static constexpr std::array<std::string_view, kTypeWords.size()> kWords = [] {
    std::array<std::string_view, kTypeWords.size()> words{};
    for (size_t w = 0; w < words.size(); ++w) words[w] = kTypeWords[w].FWord;
    return words;
  }();
  static constexpr std::array<uint32_t, 16> kFirst = FirstLetters(kWords);
  static constexpr TWordSet kSet(kWords);
  static constexpr TTypeWord kNone{};
  // This runs for every field: most words are settled by the first look.
  if (!MayBeOneOf(typeWord, kFirst)) return kNone;
  const size_t found = kSet.Find(typeWord);
  return found == kSet.kNone ? kNone : kTypeWords[found];
}

bool IsOneCharacter(std::string_view value) {
  return (value.size() == 1 && value[0] != '\'') || value == "''";
}

std::string CanonicalType(std::string_view typeWord) {
  std::string lower(TrimBlanks(typeWord));
  for (char& c : lower) c = Lower(c);
  // The names that System declares as another name of a type.
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 13> kAliases = {{
      {"ansistring", "string"},
      {"char", "ansichar"},
      {"int16", "smallint"},
      {"int32", "longint"},
      {"int8", "shortint"},
      {"integer", "longint"},
      {"longword", "cardinal"},
      {"nativeint", sizeof(void*) == 8 ? "int64" : "longint"},
      {"nativeuint", sizeof(void*) == 8 ? "qword" : "cardinal"},
      {"uint16", "word"},
      {"uint32", "cardinal"},
      {"uint64", "qword"},
      {"uint8", "byte"},
  }};
  for (const auto& [alias, type] : kAliases)
    if (lower == alias) return std::string(type);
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

bool IsReservedWord(std::string_view word) {
  static constexpr TWordSet kSet(kReserved);
  return MayBeOneOf(word, kReservedFirst) && kSet.Contains(word);
}

bool IsReservedInClass(std::string_view word) {
  static constexpr std::array<std::string_view, 6> words = {
      "private", "protected", "public", "published", "self", "strict"};
  static constexpr std::array<uint32_t, 16> first = FirstLetters(words);
  return IsReservedWord(word) || (MayBeOneOf(word, first) && OneOf(word, words));
}

bool IsReservedAsParameter(std::string_view word) {
  static constexpr std::array<std::string_view, 3> words = {"constref", "out", "self"};
  static constexpr std::array<uint32_t, 16> first = FirstLetters(words);
  return IsReservedWord(word) || (MayBeOneOf(word, first) && OneOf(word, words));
}

TLiteralFault TextLiteralFault(std::string_view text) {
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
