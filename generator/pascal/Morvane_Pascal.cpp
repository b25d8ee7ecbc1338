/*
 * Knows Free Pascal's words and types for the generator: reserved words with where each cannot be
 * a name, the type words with their ranges and canonical names, and checks on identifiers,
 * characters and text literals. Tables are built at compile time and looked up through TWordSet,
 * which returns an index into the table. It also reads dates and times, ISO 8601 or a three-number
 * form, into a TDateValue, and writes such a value back as EncodeDate/EncodeTime calls. Text
 * encodings are told by walking UTF-8 sequences, with a word-at-a-time scan to skip ASCII.
 */
#include "Morvane_Pascal.h"

#include <cstdio>
#include <cstring>

#include <algorithm>
#include <array>
#include <cstdint>

#include "Morvane_ByteScan.h"
#include "Morvane_WordSet.h"

namespace morvane {

namespace {

constexpr bool IsBlank(char c) { return IsLineBlank(c); }

// All 65 reserved words, in lower case.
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
// Add keeps each word once and ORs its places together. The extra bit 4 in kAnywhere separates a
// word reserved everywhere from "self", which sits in both lists below and so gets 3 but not
// kAnywhere.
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
// Built in constant evaluation: the reserved words first, then the class and parameter words. So
// FWords is in that order, with "self" counted once.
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

// Chosen by pointer size: 64-bit ranges and the int64/qword aliases on a 64-bit target, else
// 32-bit ones with longint/cardinal.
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

// TWordSet gives an index into kWords, which lists the words in kTypeWords' order, so that index
// picks the entry. A word not in the table gets a default-built entry, with no alias.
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

// One byte other than an apostrophe, or the doubled apostrophe that stands for one.
bool IsOneCharacter(std::string_view value) {
  return (value.size() == 1 && value[0] != '\'') || value == "''";
}

namespace {

// The length of the UTF-8 sequence at text[at] and its code point; 0 when
// no valid sequence starts there (overlong forms, surrogates and code
// points beyond U+10FFFF are none).
size_t Utf8Sequence(std::string_view text, size_t at, uint32_t& code) {
  // The lead byte fixes the length and its payload bits. C0 and C1 are turned away here, since
  // they could only start overlong two-byte forms.
  const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
  const uint8_t lead = byte(at);
  size_t length;
  if (lead < 0x80) {
    code = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is none.
  if (at + length > text.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    code = code << 6 | (byte(at + i) & 0x3F);
  }
  // The least code point of each length rejects overlong forms. For example E0 80 80 decodes to 0,
  // below 0x800.
  static constexpr uint32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  if (code < kLeast[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

// Otherwise the whole value must be one UTF-8 sequence of two or more bytes within U+FFFF, which a
// 16-bit character holds. For example "é" (C3 A9) gives 0xE9 and passes, while a four-byte
// sequence fails.
bool IsOneWideCharacter(std::string_view value) {
  if (IsOneCharacter(value)) return true;
  uint32_t code = 0;
  return value.size() >= 2 && Utf8Sequence(value, 0, code) == value.size() && code <= 0xFFFF;
}

TTextEncoding EncodingOf(std::string_view text) {
  // Nearly every file is ASCII: eight bytes at a time up to the first byte
  // with its high bit set.
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  size_t at = 0;
  // A word with any high bit stops the scan at its first byte, so the byte loop starts no later
  // than the first non-ASCII byte.
  for (uint64_t word; at + 8 <= text.size(); at += 8) {
    std::memcpy(&word, text.data() + at, 8);
    if (word & kHigh) break;
  }
  bool other = false;
  // ASCII bytes are skipped one by one. Any other byte must start a valid sequence, or the whole
  // text is Other. Empty or all-ASCII text is Ascii.
  for (uint32_t code; at < text.size();) {
    if (static_cast<uint8_t>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    other = true;
    const size_t length = Utf8Sequence(text, at, code);
    if (length == 0) return TTextEncoding::Other;
    at += length;
  }
  return other ? TTextEncoding::Utf8 : TTextEncoding::Ascii;
}

namespace {

// Reads `count` digits at `at` into `number`; false when there are fewer.
bool Digits(std::string_view text, size_t& at, size_t count, int& number) {
  // `at` moves only on success. A non-digit or a short text leaves it where it was, with `number`
  // partly read.
  if (at + count > text.size()) return false;
  number = 0;
  for (size_t i = 0; i < count; ++i) {
    if (!IsDigit(text[at + i])) return false;
    number = number * 10 + (text[at + i] - '0');
  }
  at += count;
  return true;
}

// "hh:mm", then ":ss" and ".f" to ".fff" optional, up to the end of `text`.
bool ReadTime(std::string_view text, size_t at, TDateValue& value) {
  // `at` is a copy, so a failed read leaves the caller's position alone. Seconds are optional, and
  // a fraction is read only after them.
  if (!Digits(text, at, 2, value.FHour) || at >= text.size() || text[at] != ':' ||
      !Digits(text, ++at, 2, value.FMinute))
    return false;
  const bool seconds = at < text.size() && text[at] == ':';
  if (seconds && !Digits(text, ++at, 2, value.FSecond)) return false;
  if (seconds && at < text.size() && text[at] == '.') {
    size_t digits = 0;
    value.FMilli = 0;
    // Reads one to three digits and scales them to milliseconds: ".5" gives 500, ".25" gives 250.
    // A fourth digit stays unread, so the final end check fails.
    for (++at; at < text.size() && IsDigit(text[at]) && digits < 3; ++at, ++digits)
      value.FMilli = value.FMilli * 10 + (text[at] - '0');
    if (digits == 0) return false;
    for (; digits < 3; ++digits) value.FMilli *= 10;
  }
  value.FHasTime = true;
  // Anything left after the time refuses it.
  return at == text.size();
}

// Gregorian rule: years divisible by 100 are leap years only when also divisible by 400, so 1900
// is not and 2000 is.
bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

bool ValidDate(int year, int month, int day) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Years 1 to 9999 only. February gets its 29th day only in a leap year.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  return day <= kDays[month - 1] + (month == 2 && LeapYear(year) ? 1 : 0);
}

std::string IsoDate(int year, int month, int day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
  return text;
}

// A date of three numbers with "/", "." or "-" between them that is not
// ISO 8601: the year (four digits) first or last.
TDateValue OtherDateForm(std::string_view text) {
  TDateValue none;
  // The first of "/", "." or "-" becomes the separator. It must appear exactly twice, so "a/b-c"
  // and four-part texts are none.
  const size_t first = text.find_first_of("/.-");
  if (first == std::string_view::npos || first == 0) return none;
  const char separator = text[first];
  const size_t second = text.find(separator, first + 1);
  if (second == std::string_view::npos || text.find(separator, second + 1) != std::string_view::npos)
    return none;
  const std::string_view parts[] = {text.substr(0, first),
                                    text.substr(first + 1, second - first - 1),
                                    text.substr(second + 1)};
  int numbers[3];
  for (size_t i = 0; i < 3; ++i) {
    // Each part must be one to four digits.
    if (parts[i].empty() || parts[i].size() > 4) return none;
    size_t at = 0;
    if (!Digits(parts[i], at, parts[i].size(), numbers[i])) return none;
  }
  TDateValue value;
  value.FForm = TDateValue::OtherForm;
  int year, a, b;
  // Year first (yyyy-m-d or yyyy/mm/dd): the form is OtherForm either way, but FIso is set only
  // for a valid date.
  if (parts[0].size() == 4 && parts[1].size() <= 2 && parts[2].size() <= 2) {
    year = numbers[0], a = numbers[1], b = numbers[2];  // year, month, day
    if (ValidDate(year, a, b)) value.FIso = IsoDate(year, a, b);
    return value;
  }
  // Otherwise the year must come last, after two parts of at most two digits.
  if (parts[2].size() != 4 || parts[0].size() > 2 || parts[1].size() > 2) return none;
  year = numbers[2], a = numbers[0], b = numbers[1];
  // Day first with points (14.12.2026); else whichever order is the only
  // valid one (12/14/2026 is month first).
  const bool dayMonth = ValidDate(year, b, a), monthDay = ValidDate(year, a, b);
  // With points, day first wins whenever it is valid (dd.mm.yyyy). Otherwise an order is taken
  // only when exactly one is valid, or when both numbers are equal: 13/5/yyyy is day first,
  // 5/13/yyyy month first. Where both orders are valid and differ (5/3/yyyy), FIso stays empty.
  if (separator == '.' && dayMonth) value.FIso = IsoDate(year, b, a);
  else if (dayMonth != monthDay || a == b) value.FIso = dayMonth ? IsoDate(year, b, a) : IsoDate(year, a, b);
  return value;
}

}  // namespace

TDateValue ReadDateValue(std::string_view text) {
  TDateValue value;
  size_t at = 0;
  // ISO form when "-" sits at offsets 4 and 7 (yyyy-mm-dd). Non-digits there fall back to the
  // other forms. After the date, only "T" or a blank and a time may follow, else a default value
  // is returned.
  if (text.size() >= 10 && text[4] == '-' && text[7] == '-') {
    if (!Digits(text, at, 4, value.FYear) || !Digits(text, ++at, 2, value.FMonth) ||
        !Digits(text, ++at, 2, value.FDay))
      return OtherDateForm(text);
    value.FHasDate = true;
    if (at < text.size()) {
      if ((text[at] != 'T' && text[at] != ' ') || !ReadTime(text, at + 1, value)) return {};
    }
  } else if (!(text.size() >= 5 && text[2] == ':' && ReadTime(text, 0, value))) {
    return OtherDateForm(text);
  }
  // Out-of-range fields give IsoInvalid rather than nothing, so a caller can tell a malformed text
  // from an impossible date or time.
  const bool valid =
      (!value.FHasDate || ValidDate(value.FYear, value.FMonth, value.FDay)) &&
      (!value.FHasTime || (value.FHour < 24 && value.FMinute < 60 && value.FSecond < 60));
  value.FForm = valid ? TDateValue::Iso : TDateValue::IsoInvalid;
  return value;
}

// Date and time are joined by "+": "T08:30:05.5" after a date adds "+EncodeTime(8,30,5,500)" to
// the EncodeDate call.
std::string DateExpression(const TDateValue& value) {
  std::string text;
  if (value.FHasDate)
    text = "EncodeDate(" + std::to_string(value.FYear) + "," + std::to_string(value.FMonth) + "," +
           std::to_string(value.FDay) + ")";
  if (value.FHasDate && value.FHasTime) text += "+";
  if (value.FHasTime)
    text += "EncodeTime(" + std::to_string(value.FHour) + "," + std::to_string(value.FMinute) + "," +
            std::to_string(value.FSecond) + "," + std::to_string(value.FMilli) + ")";
  return text;
}

// An alias maps to its canonical word: "Integer" and "int32" both give "longint". Any other word
// is returned trimmed and in lower case.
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
  // Same letters, case ignored, or the same canonical type: SameType("integer", "Int32") is true
  // through "longint".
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
  // Only the first character must be of kind 1. Every later one may be a letter, "_" or a digit,
  // so "_a1" passes and "1a" does not.
  auto kind = [](char c) { return kKinds[static_cast<unsigned char>(c)]; };
  if (text.empty() || kind(text[0]) != 1) return false;
  return std::all_of(text.begin(), text.end(), [&](char c) { return kind(c) != 0; });
}

std::span<const std::string_view> ReservedWords() {
  return {kReserved.FWords.data(), kReserved.FCount};
}

// Only words with all of kAnywhere's bits, so "self" and "out" are not reserved words here.
bool IsReservedWord(std::string_view word) { return ReservedWhere(word) == kAnywhere; }

bool IsIllegalCharacter(char c) {
  const auto u = static_cast<unsigned char>(c);
  // (NUL and form feed are blanks to it, Ctrl-Z the end of the source.)
  if (u >= 0x80 || (u >= 0x01 && u <= 0x08) || (u >= 0x0E && u <= 0x19) || (u >= 0x1B && u <= 0x1F))
    return true;
  switch (c) {
    case '?': case '!': case '"': case '\\': case '|': case '~': case '`': case '}': case '%':
      return true;
    default:
      return false;
  }
}

bool IsReservedInClass(std::string_view word) { return (ReservedWhere(word) & kInClass) != 0; }

bool IsReservedAsParameter(std::string_view word) {
  return (ReservedWhere(word) & kAsParameter) != 0;
}

namespace {

// Does `text` hold an apostrophe, a CR or a Ctrl-Z?  (The text values of
// a file are judged field by field, and nearly all hold none.)
bool HoldsLiteralBreak(std::string_view text) {
  // Looks at eight bytes a word for any of the three bytes, falling back to the byte test for the
  // bytes left over.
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
  // Most texts hold none of these bytes, and the loop is skipped.
  if (!HoldsLiteralBreak(text)) return TLiteralFault::None;
  bool lineEnd = false;
  // A doubled apostrophe is one escaped apostrophe and is stepped over. A lone one returns at
  // once, so it wins over a line end seen before it: "it's" is SingleApostrophe, "it''s" is None.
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
  // The same pairing as TextLiteralFault, without line ends: "a''b" passes, "a'''b" fails on its
  // third apostrophe.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\'') continue;
    if (i + 1 == text.size() || text[i + 1] != '\'') return false;
    ++i;
  }
  return true;
}

}  // namespace morvane
