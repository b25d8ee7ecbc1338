// What the generator knows of Object Pascal as Free Pascal reads it in
// Delphi mode: identifiers, reserved words, the type words of a definition
// file, and the shape of the initial values that it copies as written.
// Letter case never counts in Pascal names, so every test here ignores it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "Morvane_Letters.h"

namespace morvane {

// The characters of Pascal's words, in ASCII whatever the locale: a letter
// ("_" counts as one) and a digit (Lower: Morvane_Letters.h).
constexpr bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The kinds of type word that a definition file may use.
enum class TTypeKind {
  Unknown,  // anything else: its initial value is written as a quoted text
  Text,     // string, AnsiString, ..., TFileName, TCaption: quoted text
  Whole,    // integer, byte, ..., qword, Int8, ..., NativeUInt: as written
  Real,     // single, double, extended, real, currency, TDateTime: as written
  Boolean,  // boolean, LongBool, ByteBool, WordBool: a whole number or
            // True/False, written True or False
  Char,     // Char, AnsiChar, WideChar: one character, quoted
};

// What the generator knows of one type word: its kind, for a whole number
// type the range of its values (Low as a signed, High as an unsigned number:
// qword's High does not fit an int64), and the type that System declares it
// as another name of.  NativeInt and NativeUInt have the range (and are
// the other name) of the generator's own pointer size.  The unit's INI code
// reads and writes a field with Read<word> and CheckWrite<word> of the
// shipped INI file class (common/Morvane_common.pas; a test holds the two
// to each other, and the README and the manuals to the words).
struct TTypeWord {
  std::string_view FWord;  // lower case
  TTypeKind FKind = TTypeKind::Unknown;
  int64_t FLow = 0;
  uint64_t FHigh = 0;
  std::string_view FAliasOf = {};  // lower case; empty when it is a type of its own
};

// Every type word, one row each.
std::span<const TTypeWord> TypeWords();

// The entry of a type word (letter case ignored, nothing trimmed); FKind
// Unknown (and FWord empty) for a word that is none of them.
const TTypeWord& TypeWordOf(std::string_view typeWord);

// The kind of a type word (letter case ignored, nothing trimmed).
inline TTypeKind KindOfType(std::string_view typeWord) {
  return TypeWordOf(typeWord).FKind;
}

// Is `value` one character as a Char field's initial value takes it: one
// byte other than an apostrophe, or an apostrophe written twice?
bool IsOneCharacter(std::string_view value);

// Is `value` one character as a WideChar field's initial value takes it in
// a unit marked as UTF-8: one character of one UTF-16 unit (U+0080 to U+FFFF
// as one UTF-8 sequence) or what IsOneCharacter takes.
bool IsOneWideCharacter(std::string_view value);

// What a text is written in, as far as the unit's source must say: nothing
// but ASCII; UTF-8 with other characters too; or anything else (Shift-JIS,
// another code page), which is copied as it is and read by the compiler in
// its own code page.
enum class TTextEncoding { Ascii, Utf8, Other };
TTextEncoding EncodingOf(std::string_view text);

// A TDateTime field's initial value read as a date or time:
// - Iso: an ISO 8601 date ("2026-12-14"), date and time ("2026-12-14T10:30",
//   a blank instead of the "T", seconds and up to three digits of their
//   fraction optional) or time of day ("10:30", "10:30:00.250"), with every
//   part in its range;
// - IsoInvalid: one of those shapes whose parts are no date or time
//   ("2026-02-30", "25:00");
// - OtherForm: a date in another order or with other separators
//   ("12/14/2026", "14.12.2026", "2026/12/14"), for which FIso holds the ISO
//   spelling when the order of day and month can be told, else "";
// - None: anything else (a number, an expression).
struct TDateValue {
  enum TForm { None, Iso, IsoInvalid, OtherForm };
  TForm FForm = None;
  bool FHasDate = false, FHasTime = false;
  int FYear = 0, FMonth = 0, FDay = 0, FHour = 0, FMinute = 0, FSecond = 0, FMilli = 0;
  std::string FIso;
};
TDateValue ReadDateValue(std::string_view text);
// The Pascal expression of an Iso or IsoInvalid value:
// "EncodeDate(2026,12,14)+EncodeTime(10,30,0,0)", or either part alone.
std::string DateExpression(const TDateValue& value);

// The type as the compiler sees it, for comparing two type words: "integer"
// and "LongInt" are one type, "string" and "AnsiString" too.  Lower case.
std::string CanonicalType(std::string_view typeWord);

// Do two type words name the same type (CanonicalType), blanks aside?
bool SameType(std::string_view a, std::string_view b);

// Is `text` one Pascal identifier (a letter or "_", then letters, digits and
// "_")?  Says nothing of reserved words.
bool IsIdentifier(std::string_view text);

// Is `c` a character that the compiler's scanner refuses outside strings
// and comments: a byte beyond ASCII, a control character other than a
// blank or a line end, and "?", "!", '"', "\\", "|", "~", "`", "}" and "%"
// (binary numbers, which Delphi mode has not)?
bool IsIllegalCharacter(char c);

// Is `word` reserved in Free Pascal's Delphi mode, so that it cannot name
// anything?
bool IsReservedWord(std::string_view word);

// Words that are not reserved but still cannot name a field declared in a
// class ("private", "public", ..., "self").
bool IsReservedInClass(std::string_view word);

// Words that are not reserved but still cannot name a parameter ("out",
// "self").
bool IsReservedAsParameter(std::string_view word);

// The words that any of the three above is true of, in lower case.
std::span<const std::string_view> ReservedWords();

// Do the apostrophes of `text` come in adjacent pairs, so that the text
// between two apostrophes is one Pascal string literal?
bool ApostrophesPaired(std::string_view text);

// What keeps `text` from standing between two apostrophes as one Pascal
// string literal: a single apostrophe (it would end the literal early), or
// else a CR or a Ctrl-Z (the compiler ends a line at one, its source at the
// other).
enum class TLiteralFault { None, SingleApostrophe, LineEnd };
TLiteralFault TextLiteralFault(std::string_view text);

// Does `text` start with the name `prefix`, letter case ignored?
inline bool StartsWithName(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && SameName(text.substr(0, prefix.size()), prefix);
}

// A name without its first character: "Fxxx" -> "xxx"; "" for "" or "F".
// Of a field, its item: it names the field's parameter and, after a prefix,
// its accessors.
inline std::string_view ItemName(std::string_view text) {
  return text.empty() ? text : text.substr(1);
}

// `text` without the blanks (spaces and tabs) at either end.
inline std::string_view TrimBlanks(std::string_view text) {
  auto blank = [](char c) { return IsLineBlank(c); };
  // Most texts have none at either end: two looks settle them.
  if (text.empty() || (!blank(text.front()) && !blank(text.back()))) return text;
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace morvane
