// What the generator knows of Object Pascal as Free Pascal reads it in
// Delphi mode: identifiers, reserved words, the type words of a definition
// file, and the shape of the initial values that it copies as written.
// Letter case never counts in Pascal names, so every test here ignores it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace morvane {

// The kinds of type word that a definition file may use.
enum class TTypeKind {
  Unknown,  // anything else: its initial value is written as a quoted text
  Text,     // string, AnsiString, ..., TFileName, TCaption: quoted text
  Whole,    // integer, byte, ..., qword: the initial value as written
  Real,     // single, double, extended, real, currency: as written
  Boolean,  // boolean: a whole number or True/False, written True or False
};

// The kind of a type word (letter case ignored, nothing trimmed).
TTypeKind KindOfType(std::string_view typeWord);

// The type as the compiler sees it, for comparing two type words: "integer"
// and "LongInt" are one type, "string" and "AnsiString" too.  Lower case.
std::string CanonicalType(std::string_view typeWord);

// Do two type words name the same type (CanonicalType), blanks aside?
bool SameType(std::string_view a, std::string_view b);

// Is `text` one Pascal identifier (a letter or "_", then letters, digits and
// "_")?  Says nothing of reserved words.
bool IsIdentifier(std::string_view text);

// Is `word` reserved in Free Pascal's Delphi mode, so that it cannot name
// anything?
bool IsReservedWord(std::string_view word);

// Words that are not reserved but still cannot name a field declared in a
// class ("private", "public", ..., "self").
bool IsReservedInClass(std::string_view word);

// Words that are not reserved but still cannot name a parameter ("out",
// "self").
bool IsReservedAsParameter(std::string_view word);

// Can `text` be a constant expression of a whole-number type (`whole`) or
// of a real type: numbers, names of constants, calls such as High(Byte),
// the arithmetic operators and parentheses, with blanks between?  A real
// number or "/" is not a whole number.
bool IsConstantExpression(std::string_view text, bool whole);

// Do the apostrophes of `text` come in adjacent pairs, so that the text
// between two apostrophes is one Pascal string literal?
bool ApostrophesPaired(std::string_view text);

// What keeps `text` from standing between two apostrophes as one Pascal
// string literal: a single apostrophe (it would end the literal early), or
// else a CR or a Ctrl-Z (the compiler ends a line at one, its source at the
// other).
enum class TLiteralFault { None, SingleApostrophe, LineEnd };
TLiteralFault TextLiteralFault(std::string_view text);

// Case-insensitive comparison of ASCII names.  The lengths and the first
// letters are compared here, so that most comparisons end without a call
// (bit 5 is the letter case).
bool SameNameOfSameSize(std::string_view a, std::string_view b);
inline bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a.empty() || ((a[0] ^ b[0]) & ~0x20) == 0) &&
         SameNameOfSameSize(a, b);
}

// `text` without the blanks (spaces and tabs) at either end.
inline std::string_view TrimBlanks(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace morvane
