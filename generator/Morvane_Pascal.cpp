#include "Morvane_Pascal.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace morvane {

namespace {

constexpr char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }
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

constexpr std::array<std::string_view, 9> kTextTypes = {
    "ansistring", "rawbytestring", "shortstring", "string", "tcaption", "tfilename",
    "unicodestring", "utf8string", "widestring",
};
constexpr std::array<std::string_view, 10> kWholeTypes = {
    "byte", "cardinal", "int64", "integer", "longint", "longword", "qword", "shortint",
    "smallint", "word",
};
constexpr std::array<std::string_view, 5> kRealTypes = {
    "currency", "double", "extended", "real", "single",
};

// A recursive-descent reader of constant expressions.
class TExpression {
 public:
  TExpression(std::string_view text, bool whole) : FText(text), FWhole(whole) {}

  bool Valid() {
    if (!Expression()) return false;
    SkipBlanks();
    return FAt == FText.size();
  }

 private:
  void SkipBlanks() {
    while (FAt < FText.size() && IsBlank(FText[FAt])) ++FAt;
  }
  char Peek() {
    SkipBlanks();
    return FAt < FText.size() ? FText[FAt] : '\0';
  }
  // The word at the current place (letters, digits, "_"), not taken.
  std::string_view Word() {
    SkipBlanks();
    size_t end = FAt;
    if (end < FText.size() && IsLetter(FText[end]))
      while (end < FText.size() && (IsLetter(FText[end]) || IsDigit(FText[end]))) ++end;
    return FText.substr(FAt, end - FAt);
  }
  // Takes a binary operator; `divides`: it is div or mod.
  bool BinaryOperator(bool& divides) {
    divides = false;
    const char c = Peek();
    if (c == '+' || c == '-' || c == '*' || (c == '/' && !FWhole)) {
      ++FAt;
      return true;
    }
    const std::string_view word = Word();
    for (std::string_view op : {"div", "mod", "shl", "shr", "and", "or", "xor"})
      if (SameName(word, op)) {
        FAt += word.size();
        divides = op == "div" || op == "mod";
        return true;
      }
    return false;
  }
  bool Expression() {
    if (!Operand()) return false;
    // The compiler refuses a division by a literal zero.
    for (bool divides; BinaryOperator(divides);)
      if (!Operand() || (divides && FZero)) return false;
    return true;
  }
  bool Digits(bool (*isDigit)(char)) {
    const size_t start = FAt;
    while (FAt < FText.size() && isDigit(FText[FAt])) ++FAt;
    return FAt > start;
  }
  // The digits from `start` on, without leading zeros.
  std::string_view Significant(size_t start) const {
    std::string_view digits = FText.substr(start, FAt - start);
    while (!digits.empty() && digits.front() == '0') digits.remove_prefix(1);
    return digits;
  }
  bool Number() {
    const char c = FText[FAt];
    if (c == '$') {
      ++FAt;
      const size_t start = FAt;
      if (!Digits([](char d) { return IsDigit(d) || (Lower(d) >= 'a' && Lower(d) <= 'f'); }))
        return false;
      FZero = Significant(start).empty();
      return Significant(start).size() <= 16;  // 64 bits
    }
    if (c == '&') {
      ++FAt;
      const size_t start = FAt;
      if (!Digits([](char d) { return d >= '0' && d <= '7'; })) return false;
      FZero = Significant(start).empty();
      return true;
    }
    const size_t start = FAt;
    if (!Digits(IsDigit)) return false;
    // A whole number beyond 64 bits is a real number to the compiler.
    const std::string_view whole = Significant(start);
    FZero = whole.empty();
    const bool huge = whole.size() > 20 || (whole.size() == 20 && whole > "18446744073709551615");
    bool real = false;
    if (FAt + 1 < FText.size() && FText[FAt] == '.' && IsDigit(FText[FAt + 1])) {
      ++FAt;
      Digits(IsDigit);
      real = true;
    }
    if (FAt < FText.size() && Lower(FText[FAt]) == 'e') {
      ++FAt;
      if (FAt < FText.size() && (FText[FAt] == '+' || FText[FAt] == '-')) ++FAt;
      if (!Digits(IsDigit)) return false;
      real = true;
    }
    if (FAt < FText.size() && (IsLetter(FText[FAt]) || FText[FAt] == '.')) return false;
    if (real) FZero = false;  // a real zero is no whole-number division
    return !((real || huge) && FWhole);
  }
  bool Operand() {
    FZero = false;
    const char c = Peek();
    if (c == '+' || c == '-') {
      ++FAt;
      return Operand();
    }
    if (c == '(') {
      ++FAt;
      if (!Expression() || Peek() != ')') return false;
      ++FAt;
      FZero = false;
      return true;
    }
    if (IsDigit(c) || c == '$' || c == '&') return Number();
    std::string_view word = Word();
    if (word.empty()) return false;
    if (SameName(word, "not")) {
      FAt += word.size();
      const bool valid = Operand();
      FZero = false;
      return valid;
    }
    // A name, maybe qualified ("System.MaxInt"), maybe called ("High(Byte)").
    for (;;) {
      if (IsReservedWord(word)) return false;
      FAt += word.size();
      if (FAt < FText.size() && FText[FAt] == '.') {
        ++FAt;
        word = Word();
        if (word.empty() || FText[FAt - 1] != '.') return false;
        continue;
      }
      break;
    }
    if (Peek() == '(') {
      ++FAt;
      // Arguments may be type names ("SizeOf(Int64)"), read as expressions.
      const bool whole = FWhole;
      FWhole = false;
      bool ok = Expression();
      while (ok && Peek() == ',') {
        ++FAt;
        ok = Expression();
      }
      FWhole = whole;
      if (!ok || Peek() != ')') return false;
      ++FAt;
      FZero = false;
    }
    return true;
  }

  std::string_view FText;
  bool FWhole;
  size_t FAt = 0;
  bool FZero = false;  // the operand just taken is a literal zero
};

}  // namespace

bool SameNameOfSameSize(std::string_view a, std::string_view b) {
  for (size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i])) return false;
  return true;
}

TTypeKind KindOfType(std::string_view typeWord) {
  static constexpr std::array<uint32_t, 16> kFirst = [] {
    std::array<uint32_t, 16> masks = FirstLetters(kWholeTypes);
    for (const auto& more : {FirstLetters(kTextTypes), FirstLetters(kRealTypes),
                             FirstLetters(std::array<std::string_view, 1>{"boolean"})})
      for (size_t i = 0; i < masks.size(); ++i) masks[i] |= more[i];
    return masks;
  }();
  // Every type word with its kind (this runs for every field).
  struct TTypeWord {
    std::string_view FWord;
    TTypeKind FKind;
  };
  static constexpr auto kWords = [] {
    std::array<TTypeWord, kWholeTypes.size() + kTextTypes.size() + kRealTypes.size() + 1> words{};
    size_t n = 0;
    for (std::string_view w : kWholeTypes) words[n++] = {w, TTypeKind::Whole};
    words[n++] = {"boolean", TTypeKind::Boolean};
    for (std::string_view w : kTextTypes) words[n++] = {w, TTypeKind::Text};
    for (std::string_view w : kRealTypes) words[n++] = {w, TTypeKind::Real};
    return words;
  }();
  static constexpr TWordSet kSet = [] {
    std::array<std::string_view, kWords.size()> words{};
    for (size_t w = 0; w < kWords.size(); ++w) words[w] = kWords[w].FWord;
    return TWordSet(words);
  }();
  if (!MayBeOneOf(typeWord, kFirst)) return TTypeKind::Unknown;
  const size_t found = kSet.Find(typeWord);
  return found == kSet.kNone ? TTypeKind::Unknown : kWords[found].FKind;
}

std::string CanonicalType(std::string_view typeWord) {
  std::string lower(TrimBlanks(typeWord));
  for (char& c : lower) c = Lower(c);
  if (lower == "integer") return "longint";
  if (lower == "longword") return "cardinal";
  if (lower == "ansistring") return "string";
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

bool IsConstantExpression(std::string_view text, bool whole) {
  // Most values are plain numbers (of fewer digits than 64 bits can take).
  if (!text.empty() && text.size() < 20 && std::all_of(text.begin(), text.end(), IsDigit))
    return true;
  return TExpression(text, whole).Valid();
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
