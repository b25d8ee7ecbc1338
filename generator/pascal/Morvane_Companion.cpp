#include "Morvane_Companion.h"

#include <algorithm>
#include <deque>
#include <unordered_map>
#include <unordered_set>

#include "Morvane_FileName.h"
#include "Morvane_NameTable.h"
#include "Morvane_Pascal.h"

namespace morvane {

namespace {

struct TToken {
  std::string_view FText;  // a word, a string literal, or one sign
  size_t FLine;
  bool FFirstOnLine;
};

// A compiler directive ("{$IFDEF X}"): its text after "$", and its line.
struct TDirective {
  std::string_view FText;
  size_t FLine;
};

// The tokens of a Pascal text, made as they are asked for: words (and
// numbers), string literals, any other sign alone; blanks, line ends and
// comments are passed over.  A string literal left open at its line's end
// is noted in `openString`, a comment that the text never closes in
// `openComment` (with its opening mark).
//
// The scan looks a few tokens back and ahead of the one it stands on, and a
// routine's header ahead to its end, never further: the tokens it is done
// with are dropped, so that a companion of millions of declarations costs
// the memory of one header, not a token list eight times the text's size.
class TTokens {
 public:
  explicit TTokens(std::string_view text) : FText(text) {
    // A UTF-8 byte order mark, which the compiler passes over.
    if (text.starts_with("\xEF\xBB\xBF")) FAt = 3;
  }

  // Is there a token number `i` (counted from the text's start)?
  bool Has(size_t i) {
    while (FFirst + FWindow.size() <= i && !FDone) Lex();
    return i < FFirst + FWindow.size();
  }
  // Token number `i`: one not dropped yet, and there (Has(i)).
  const TToken& At(size_t i) {
    Has(i);
    return FWindow[i - FFirst];
  }
  // The tokens before number `i` are not asked for any more.
  void DropBefore(size_t i) {
    while (FFirst < i && !FWindow.empty()) {
      FWindow.pop_front();
      ++FFirst;
    }
  }

  size_t FOpenString = 0;   // the line of a string literal left open
  size_t FOpenComment = 0;  // the line of a comment that never closes
  std::string_view FCommentMark;
  // The compiler directives passed over, when FKeepDirectives.
  bool FKeepDirectives = false;
  std::vector<TDirective> FDirectives;

 private:
  void Lex();

  std::string_view FText;
  size_t FAt = 0, FLine = 1, FLastLine = 0;
  std::deque<TToken> FWindow;
  size_t FFirst = 0;  // the number of FWindow's first token
  bool FDone = false;
};

void TTokens::Lex() {
  const std::string_view text = FText;
  size_t& at = FAt;
  size_t& line = FLine;
  auto skip = [&](std::string_view end, size_t open) {
    const size_t start = at;
    if (FKeepDirectives && at + open < text.size() && text[at + open] == '$') {
      const size_t close = text.find(end, at + open);
      const size_t stop = close == std::string_view::npos ? text.size() : close;
      FDirectives.push_back({text.substr(at + open + 1, stop - (at + open + 1)), line});
    }
    at += open;
    const size_t found = text.find(end, at);
    if (found == std::string_view::npos && !FOpenComment) {
      FOpenComment = line;
      FCommentMark = text.substr(start, open);
    }
    const size_t stop = found == std::string_view::npos ? text.size() : found + end.size();
    line += static_cast<size_t>(std::count(text.begin() + at, text.begin() + stop, '\n'));
    at = stop;
  };
  auto push = [&](size_t start) {
    FWindow.push_back({text.substr(start, at - start), line, line != FLastLine});
    FLastLine = line;
  };
  while (at < text.size()) {
    const char c = text[at];
    const char next = at + 1 < text.size() ? text[at + 1] : '\0';
    if (c == '\n') {
      ++line;
      ++at;
    } else if (IsFileSourceBlank(c)) {
      ++at;
    } else if (c == '{') {
      skip("}", 1);
    } else if (c == '(' && next == '*') {
      skip("*)", 2);
    } else if (c == '/' && next == '/') {
      while (at < text.size() && text[at] != '\n') ++at;
    } else if (c == '\'' || c == '#') {
      // A run of quoted pieces and character codes is one literal.
      const size_t start = at;
      while (at < text.size() && (text[at] == '\'' || text[at] == '#')) {
        if (text[at] == '#') {
          ++at;
          while (at < text.size() && (IsLetter(text[at]) || IsDigit(text[at]) || text[at] == '$'))
            ++at;
          continue;
        }
        ++at;
        while (at < text.size() && text[at] != '\'' && text[at] != '\n' && text[at] != '\r') ++at;
        if (at >= text.size() || text[at] != '\'') {
          if (!FOpenString) FOpenString = line;
          break;
        }
        ++at;
      }
      push(start);
      return;
    } else if (IsLetter(c) || IsDigit(c) || c == '&' || c == '$' || c == '%') {
      const size_t start = at++;
      while (at < text.size() && (IsLetter(text[at]) || IsDigit(text[at]) || text[at] == '.' ||
                                  ((text[at] == '+' || text[at] == '-') && IsDigit(text[start]) &&
                                   (text[at - 1] == 'e' || text[at - 1] == 'E')))) {
        if (text[at] == '.' && (at + 1 >= text.size() || text[at + 1] == '.' || !IsDigit(text[start])))
          break;
        ++at;
      }
      push(start);
      return;
    } else {
      const size_t start = at++;
      // Two-sign operators stay one token.
      if ((c == ':' && next == '=') || (c == '.' && next == '.') || (c == '<' && next == '>') ||
          (c == '<' && next == '=') || (c == '>' && next == '='))
        ++at;
      push(start);
      return;
    }
  }
  FDone = true;
}

// The ";" that ends a routine's header from `from` on, the parameter list's
// own skipped; a number past the last token when there is none.
size_t EndOfHeader(TTokens& tokens, size_t from) {
  size_t k = from;
  for (int parens = 0; tokens.Has(k); ++k) {
    const std::string_view t = tokens.At(k).FText;
    if (t == "(") ++parens;
    else if (t == ")") --parens;
    else if (t == ";" && parens <= 0) break;
  }
  return k;
}

bool Is(std::string_view token, std::string_view word) { return SameName(token, word); }

bool AllOf(std::string_view s, bool (*digit)(char)) {
  if (s.empty()) return false;
  for (char c : s)
    if (!digit(c)) return false;
  return true;
}
bool IsOctalDigit(char c) { return c >= '0' && c <= '7'; }
bool IsDecimalDigit(char c) { return IsDigit(c); }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Can the compiler read this token, which starts like a number or a
// character code ("1_000", "0x10", "1e", "$", "#$GG" cannot)?
bool GoodLiteral(std::string_view t) {
  const char c = t[0];
  if (c == '$') return AllOf(t.substr(1), IsHex);
  if (c == '%') return false;  // (binary numbers: not in Delphi mode)
  if (c == '&') return t.size() > 1 && (IsLetter(t[1]) || AllOf(t.substr(1), IsOctalDigit));
  if (c == '#' || c == '\'') {
    // Quoted pieces and character codes: each "#" has digits or "$" and hex digits.
    for (size_t at = 0; at < t.size();) {
      if (t[at] == '\'') {
        const size_t end = t.find('\'', at + 1);
        if (end == std::string_view::npos) return true;  // (an open string is told elsewhere)
        at = end + 1;
        continue;
      }
      size_t end = at + 1;
      while (end < t.size() && t[end] != '#' && t[end] != '\'') ++end;
      const std::string_view code = t.substr(at + 1, end - at - 1);
      if (!(code.starts_with('$') ? AllOf(code.substr(1), IsHex) : AllOf(code, IsDecimalDigit)))
        return false;
      at = end;
    }
    return true;
  }
  if (!IsDigit(c)) return true;
  size_t at = 0;
  while (at < t.size() && IsDigit(t[at])) ++at;
  if (at < t.size() && t[at] == '.') {
    ++at;
    while (at < t.size() && IsDigit(t[at])) ++at;
  }
  if (at < t.size() && (t[at] == 'e' || t[at] == 'E')) {
    ++at;
    if (at < t.size() && (t[at] == '+' || t[at] == '-')) ++at;
    if (at >= t.size() || !IsDigit(t[at])) return false;
    while (at < t.size() && IsDigit(t[at])) ++at;
  }
  return at == t.size();
}

bool IsLiteral(std::string_view t) {
  return !t.empty() && (IsDigit(t[0]) || t[0] == '\'' || t[0] == '#' || t[0] == '$' ||
                        t[0] == '%' || (t[0] == '&' && t.size() > 1 && IsDigit(t[1])));
}

// A name, or a word escaped with "&" ("&Type").

// A name, or a word escaped with "&" ("&Type").
bool IsName(std::string_view token) {
  if (token.size() > 1 && token[0] == '&' && IsIdentifier(token.substr(1))) return true;
  return IsIdentifier(token) && !IsReservedWord(token);
}

// Can a declaration end with this token (so that a ";" after it is all
// that was missing)?
bool EndsOperand(std::string_view token) {
  return IsName(token) || IsDigit(token[0]) || token[0] == '\'' || token[0] == '#' ||
         token[0] == '$' || token == ")" || token == "]";
}

// "{6F2A3B10-8C4D-4E5F-9A1B-2C3D4E5F6A7B}", as the compiler reads a GUID.
bool IsGuid(std::string_view text) {
  constexpr std::string_view kShape = "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
  if (text.size() != kShape.size()) return false;
  for (size_t i = 0; i < text.size(); ++i)
    if (kShape[i] == 'x' ? !IsHex(text[i]) : text[i] != kShape[i]) return false;
  return true;
}

bool IsDirective(std::string_view token) {
  for (std::string_view d : {"external", "cvar", "cdecl", "stdcall", "pascal", "register", "safecall",
                             "overload", "inline", "varargs", "deprecated", "platform",
                             "experimental", "noreturn", "name", "index", "public", "export",
                             "assembler", "winapi", "local", "unimplemented", "mwpascal"})
    if (Is(token, d)) return true;
  return false;
}

}  // namespace

TCompanionScan ScanCompanion(std::string_view text) {
  TCompanionScan scan;
  // UTF-16 (a byte order mark, or a NUL in every other byte at its start):
  // nothing of it reads as Pascal.
  if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF") ||
      (text.size() >= 4 && ((text[0] == '\0') != (text[1] == '\0')) &&
       ((text[2] == '\0') != (text[3] == '\0')))) {
    scan.FFaults.emplace_back(TDiag::CompanionUtf16, 1);
    scan.FDirectives = true;  // (nothing else is judged)
    return scan;
  }
  size_t includeLine = 0, directiveLine = 0;
  std::string_view included;
  size_t counted = 0, lines = 1;  // the line ends before `counted`, counted once
  for (size_t at = text.find('$'); at != std::string_view::npos; at = text.find('$', at + 1)) {
    if (at == 0 || (text[at - 1] != '{' && !(text[at - 1] == '*' && at >= 2 && text[at - 2] == '(')))
      continue;
    scan.FDirectives = true;
    // "{$I file}", "{$INCLUDE file}" ("{$IF...}" and "{$IMPLICITEXCEPTIONS}" are others).
    std::string_view word = text.substr(at + 1);
    size_t end = 0;
    while (end < word.size() && IsLetter(word[end])) ++end;
    lines += static_cast<size_t>(std::count(text.begin() + counted, text.begin() + at, '\n'));
    counted = at;
    const size_t line = lines;
    std::string_view rest = word.substr(end);
    word = word.substr(0, end);
    if (SameName(word, "I") || SameName(word, "INCLUDE")) {
      scan.FIncludes = true;
      if (!includeLine) {
        includeLine = line;
        const size_t close = rest.find_first_of("}*\n");
        included = TrimBlanks(rest.substr(0, close));
      }
    } else if (!directiveLine) {
      directiveLine = line;
    }
    at += end;  // (the next directive is looked for after this one)
  }
  if (includeLine) scan.FFaults.emplace_back(TDiag::CompanionIncludeNote, includeLine, included);
  if (directiveLine) scan.FFaults.emplace_back(TDiag::CompanionConditionNote, directiveLine);
  // A first pass over the tokens: strings and comments left open, and a
  // generic type ("generic", "specialize", or "<" after a type's name).
  size_t genericLine = 0;
  std::unordered_set<size_t> illegalLines;
  {
    size_t illegalLine = 0;
    TTokens tokens(text);
    tokens.FKeepDirectives = true;
    for (size_t i = 0; tokens.Has(i); ++i) {
      tokens.DropBefore(i);
      const std::string_view t = tokens.At(i).FText;
      // Numbers and character codes that the compiler cannot read.
      if (IsLiteral(t) && !GoodLiteral(t))
        scan.FDeclarationFaults.emplace_back(TDiag::CompanionBadLiteral, tokens.At(i).FLine, t);
      // A character that the compiler refuses outside strings and comments
      // ('"', a letter beyond ASCII), the first of its line: shown whole
      // when it is a UTF-8 sequence.
      if (t.size() == 1 && IsIllegalCharacter(t[0]) && tokens.At(i).FLine != illegalLine) {
        illegalLine = tokens.At(i).FLine;
        size_t size = 1;
        const size_t at = static_cast<size_t>(t.data() - text.data());
        if (static_cast<unsigned char>(t[0]) >= 0xC0)
          while (size < 4 && at + size < text.size() &&
                 (static_cast<unsigned char>(text[at + size]) & 0xC0) == 0x80)
            ++size;
        scan.FDeclarationFaults.emplace_back(TDiag::CompanionIllegalCharacter, illegalLine,
                                             text.substr(at, size));
        illegalLines.insert(illegalLine);
      }
      if (genericLine || !tokens.Has(i + 1)) continue;
      if (SameName(t, "generic") || SameName(t, "specialize") ||
          (tokens.At(i + 1).FText == "<" && tokens.Has(i + 2) &&
           IsIdentifier(tokens.At(i + 2).FText) && tokens.Has(i + 3) &&
           (tokens.At(i + 3).FText == ">" || tokens.At(i + 3).FText == ",") && IsIdentifier(t)))
        genericLine = tokens.At(i).FLine;
    }
    // Conditions that never close, and closings without a condition: the
    // compiler refuses them whatever the conditions say.
    {
      std::vector<const TDirective*> open;
      for (const TDirective& d : tokens.FDirectives) {
        size_t end = 0;
        while (end < d.FText.size() && IsLetter(d.FText[end])) ++end;
        const std::string_view word = d.FText.substr(0, end);
        if (Is(word, "IF") || Is(word, "IFDEF") || Is(word, "IFNDEF") || Is(word, "IFOPT")) {
          open.push_back(&d);
        } else if (Is(word, "ENDIF") || Is(word, "IFEND")) {
          if (open.empty()) scan.FFaults.emplace_back(TDiag::CompanionStrayEndif, d.FLine, word);
          else open.pop_back();
        } else if ((Is(word, "ELSE") || Is(word, "ELSEIF")) && open.empty()) {
          scan.FFaults.emplace_back(TDiag::CompanionStrayEndif, d.FLine, word);
        }
      }
      if (!open.empty()) {
        const TDirective& first = *open.front();
        size_t end = 0;
        while (end < first.FText.size() && first.FText[end] != '}' && first.FText[end] != '\n' &&
               first.FText[end] != '\r')
          ++end;
        scan.FFaults.emplace_back(TDiag::CompanionOpenCondition, first.FLine,
                                  TrimBlanks(first.FText.substr(0, end)));
      }
    }
    if (tokens.FOpenString)
      scan.FDeclarationFaults.emplace_back(TDiag::CompanionOpenString, tokens.FOpenString);
    if (tokens.FOpenComment)
      scan.FFaults.emplace_back(TDiag::CompanionOpenComment, tokens.FOpenComment,
                                tokens.FCommentMark, tokens.FCommentMark == "{" ? "}" : "*)");
  }
  if (genericLine) {
    scan.FFaults.emplace_back(TDiag::CompanionGenericNote, genericLine);
    scan.FDirectives = true;  // (what the scan makes of it is not judged)
  }
  TTokens tokens(text);

  // The companion follows the unit's var section: what comes first is
  // read as variables.
  enum TSection { None, Const, Var, Type } section = Var;
  // Where a declaration stands: its names, then (after ":") its type, then
  // (after "=") its value.
  enum TPhase { Start, Names, TypePart, Value } phase = Start;
  size_t declarationLine = 0;
  std::vector<TCompanionName> pending;
  int depth = 0;   // parentheses and brackets
  int arrayDepth = -1;  // the depth outside the bounds of "array[", while in them
  size_t ofLine = 0;    // the line of the "]" that ends an array's bounds, just read
  int nested = 0;  // record, class, object and interface declarations
  size_t nestedLine = 0, depthLine = 0;
  bool classHead = false;  // just after "class" or "interface"
  bool interfaceBody = false;  // the outermost body is an interface's
  bool enumeration = false;
  // The declaration's names in scan.FNames from FNames[declared] on, and
  // where its type and its value start and end in the text.
  size_t declared = 0;
  const char* typeStart = nullptr;
  const char* typeEnd = nullptr;
  const char* valueStart = nullptr;
  auto startAfter = [&](size_t i) {
    return tokens.Has(i + 1) ? tokens.At(i + 1).FText.data() : text.data() + text.size();
  };
  auto fault = [&](TDiag kind, size_t line, const auto&... args) {
    scan.FDeclarationFaults.emplace_back(kind, line, args...);
  };
  bool threadvar = false, resource = false;
  // The last section word, while no declaration follows it.
  std::string_view emptyWord;
  size_t emptyLine = 0;
  auto sectionEnds = [&]() {
    if (!emptyWord.empty()) fault(TDiag::CompanionEmptySection, emptyLine, emptyWord);
    emptyWord = {};
  };
  // Classes declared ahead in the current type section ("TFoo = class;").
  std::unordered_map<std::string, TCompanionName> ahead;
  auto typesEnd = [&]() {
    std::vector<const TCompanionName*> left;
    for (const auto& [key, a] : ahead) left.push_back(&a);
    std::sort(left.begin(), left.end(),
              [](const TCompanionName* a, const TCompanionName* b) { return a->FLine < b->FLine; });
    for (const TCompanionName* a : left) fault(TDiag::CompanionUnresolved, a->FLine, a->FName);
    ahead.clear();
  };

  for (size_t i = 0; tokens.Has(i); ++i) {
    tokens.DropBefore(i > 0 ? i - 1 : 0);
    const TToken token = tokens.At(i);
    const std::string_view t = token.FText;
    const std::string_view previous = i > 0 ? tokens.At(i - 1).FText : std::string_view{};
    const std::string_view next = tokens.Has(i + 1) ? tokens.At(i + 1).FText : std::string_view{};
    // An interface's GUID, "['{...}']": 32 hex digits in braces, 8-4-4-4-12.
    if (interfaceBody && nested > 0 && previous == "[" && next == "]" && t.size() >= 2 &&
        t.front() == '\'' && t.back() == '\'' && !IsGuid(t.substr(1, t.size() - 2)))
      fault(TDiag::CompanionBadGuid, token.FLine, t.substr(1, t.size() - 2));
    // An array's bounds are followed by "of" ("array[0..3] Integer" is refused).
    if (ofLine) {
      if (!Is(t, "of")) fault(TDiag::CompanionOfExpected, ofLine, t);
      ofLine = 0;
    }
    if (nested == 0 && depth == 0) {
      TSection keyword = None;
      bool isKeyword = true;
      if (Is(t, "const") || Is(t, "resourcestring")) keyword = Const;
      else if (Is(t, "var") || Is(t, "threadvar")) keyword = Var;
      // ("TColorRef = type LongWord;" declares a type of its own.)
      else if (Is(t, "type") && previous != "=") keyword = Type;
      else isKeyword = false;
      if (isKeyword) {
        if (phase != Start) fault(TDiag::CompanionNoSemicolon, declarationLine);
        sectionEnds();
        typesEnd();
        emptyWord = t;
        emptyLine = token.FLine;
        threadvar = Is(t, "threadvar");
        resource = Is(t, "resourcestring");
        section = keyword;
        phase = Start;
        pending.clear();
        continue;
      }
      // (After ":" or "=", a procedural type.)
      if ((Is(t, "procedure") || Is(t, "function")) && phase == Start) {
        sectionEnds();
        typesEnd();
        const size_t headerLine = token.FLine;
        const bool named = tokens.Has(i + 1) && IsName(next);
        if (named) scan.FNames.push_back({next, tokens.At(i + 1).FLine, TCompanionName::Routine});
        // The header up to its ";", then its directives.
        size_t k = EndOfHeader(tokens, i + 1);
        const size_t headerEnd = k;
        bool external = false, overload = false;
        // ("function F: Integer external 'c';" needs no ";" before "external".)
        for (size_t h = i + 1, parens = 0; h < k && tokens.Has(h); ++h) {
          const std::string_view w = tokens.At(h).FText;
          if (w == "(") ++parens;
          else if (w == ")" && parens > 0) --parens;
          else if (parens == 0 && Is(w, "external")) external = true;
          else if (parens == 0 && Is(w, "overload")) overload = true;
        }
        while (tokens.Has(k + 1) && IsDirective(tokens.At(k + 1).FText)) {
          ++k;
          external = external || Is(tokens.At(k).FText, "external");
          overload = overload || Is(tokens.At(k).FText, "overload");
          while (tokens.Has(k) && tokens.At(k).FText != ";") ++k;
        }
        if (named) {
          TCompanionName& routine = scan.FNames.back();
          routine.FOverload = overload;
          routine.FProcedure = Is(t, "procedure");
          // Its parameters (one without "= default" must be given), and
          // its result type after ":" up to the header's ";".
          size_t h = i + 2;
          if (tokens.Has(h) && tokens.At(h).FText == "(") {
            bool defaulted = false, any = false;
            int parens = 0;
            for (; h < headerEnd && tokens.Has(h); ++h) {
              const std::string_view w = tokens.At(h).FText;
              if (w == "(" && parens++ == 0) continue;
              if (w == ")" && --parens == 0) break;
              if (parens != 1) continue;
              if (w == ";") {
                routine.FNeedsArguments = routine.FNeedsArguments || (any && !defaulted);
                any = defaulted = false;
              } else {
                any = true;
                defaulted = defaulted || w == "=";
              }
            }
            routine.FNeedsArguments = routine.FNeedsArguments || (any && !defaulted);
            ++h;
          }
          if (!routine.FProcedure && tokens.Has(h) && tokens.At(h).FText == ":" && h + 1 < headerEnd &&
              tokens.Has(headerEnd)) {
            const char* from = tokens.At(h + 1).FText.data();
            routine.SetTypeText(std::string_view(from, static_cast<size_t>(tokens.At(headerEnd).FText.data() - from)));
          }
        }
        if (!external) fault(TDiag::CompanionRoutineNoBody, headerLine, next);
        i = k;
        section = None;
        phase = Start;
        continue;
      }
      if (Is(t, "begin") || Is(t, "implementation") || Is(t, "uses") ||
          Is(t, "initialization") || Is(t, "finalization") || Is(t, "end")) {
        fault(TDiag::CompanionWrongWord, token.FLine, t);
        emptyWord = {};
        phase = Start;
        continue;
      }
      if (section != None) {
        // ":=" assigns in statements; a declaration gives its value with "=".
        if (t == ":=") {
          fault(TDiag::CompanionEqualsExpected, token.FLine);
          phase = Value;
          continue;
        }
        if (t == "=" && previous == "=" && phase == Value) {
          fault(TDiag::CompanionOperatorExpected, token.FLine, t);
          continue;
        }
        if ((t == ")" || t == "]") && phase != Start) {
          fault(TDiag::CompanionOperatorExpected, token.FLine, t);
          continue;
        }
      }
    }
    // A range without its upper bound ("array[0..] of"), a type missing
    // after ":" ("function F: ;", "X: ;").
    if ((previous == ".." && (t == "]" || t == ")" || t == ";" || t == ",")) ||
        (previous == ":" && t == ";" && nested == 0))
      fault(TDiag::CompanionNameExpected, token.FLine, t);
    // A field of a record or class that starts its line after a field
    // without ";" ("A: Integer" then "B: Integer;").
    if (nested > 0 && depth == 0 && token.FFirstOnLine && IsName(t) && next == ":" && i > 0 &&
        EndsOperand(previous) && !Is(previous, "private") && !Is(previous, "protected") &&
        !Is(previous, "public") && !Is(previous, "published") && !Is(previous, "strict") &&
        !Is(previous, "automated") && !Is(previous, "record") && !Is(previous, "class") &&
        !Is(previous, "object") && !Is(previous, "packed") && !Is(previous, "interface") &&
        tokens.At(i - 1).FLine != nestedLine)  // ("TX = class(TObject)" ends no field)
      fault(TDiag::CompanionNoSemicolon, tokens.At(i - 1).FLine);
    // Two literals in a row ("'abc' 'def'"): an operator is missing.
    if (nested == 0 && section != None && phase == Value && i > 0 && IsLiteral(t) &&
        IsLiteral(previous) && GoodLiteral(t) && GoodLiteral(previous))
      fault(TDiag::CompanionOperatorExpected, token.FLine, t);
    if (t == "[" && Is(previous, "array") && arrayDepth < 0) arrayDepth = depth;
    if (t == "]" && depth - 1 == arrayDepth) {
      arrayDepth = -1;
      ofLine = token.FLine;
    }
    if (t == "(" || t == "[") {
      if (depth++ == 0) depthLine = token.FLine;
      if (t == "(" && section == Type && nested == 0 && depth == 1 &&
          (previous == "=" || Is(previous, "of")))  // (also "set of (...)")
        enumeration = true;
      continue;
    }
    if (t == ")" || t == "]") {
      if (depth > 0) --depth;
      if (depth == 0) enumeration = false;
      continue;
    }
    if (enumeration && depth == 1 && IsName(t) && (previous == "(" || previous == ",")) {
      scan.FNames.push_back({t, token.FLine, TCompanionName::EnumValue});
      continue;
    }
    if (depth > 0) continue;
    if ((previous == "=" || previous == ":" || Is(previous, "packed") ||
         Is(previous, "bitpacked")) &&
        (Is(t, "record") || Is(t, "object") || Is(t, "interface") || Is(t, "class"))) {
      if (nested++ == 0) nestedLine = token.FLine;
      classHead = !Is(t, "record");
      interfaceBody = Is(t, "interface");
      continue;
    }
    if (nested > 0) {
      // "class;" (declared further on), "class of ..." and "class(TParent);"
      // have no body; the ";" ends the declaration.
      const bool bodiless = classHead && (t == ";" || Is(t, "of"));
      // "TFoo = class;": declared ahead, to be declared whole in this section.
      if (classHead && t == ";" && (Is(previous, "class") || Is(previous, "interface")) &&
          section == Type && declared < scan.FNames.size()) {
        scan.FNames[declared].FAhead = true;
        ahead.emplace(AnsiLowerCase(scan.FNames[declared].FName), scan.FNames[declared]);
      }
      classHead = false;
      if (Is(t, "end") || bodiless) --nested;
      // A method of a class, object or record needs a body, which the unit
      // cannot have (an interface's and an abstract one's need none).
      const bool member = previous == ";" || Is(previous, "class") || Is(previous, "private") ||
                          Is(previous, "protected") || Is(previous, "public") ||
                          Is(previous, "published") || Is(previous, "record") ||
                          Is(previous, "object") || Is(previous, "static") || previous == ")";
      if (!interfaceBody && member &&
          (Is(t, "procedure") || Is(t, "function") || Is(t, "constructor") ||
           Is(t, "destructor"))) {
        size_t k = EndOfHeader(tokens, i + 1);
        bool abstract = false;
        auto modifier = [](std::string_view w) {
          return IsDirective(w) || Is(w, "virtual") || Is(w, "abstract") || Is(w, "override") ||
                 Is(w, "dynamic") || Is(w, "reintroduce") || Is(w, "static") || Is(w, "message");
        };
        while (tokens.Has(k + 1) && modifier(tokens.At(k + 1).FText)) {
          ++k;
          abstract = abstract || Is(tokens.At(k).FText, "abstract");
          while (tokens.Has(k) && tokens.At(k).FText != ";") ++k;
        }
        if (!abstract) fault(TDiag::CompanionMethodNoBody, token.FLine, next);
        i = k;
        continue;
      }
      if (!(bodiless && t == ";")) continue;
    }
    if (section == None) continue;
    if (t == ";" && phase == Start) {
      fault(TDiag::CompanionNameExpected, token.FLine, t);
      continue;
    }
    if (t == ";") {
      if (phase == TypePart || phase == Value) {
        const char* end = t.data();
        if (phase == TypePart) typeEnd = end;
        for (size_t n = declared; n < scan.FNames.size(); ++n) {
          if (typeStart && typeEnd > typeStart)
            scan.FNames[n].SetTypeText(std::string_view(typeStart, typeEnd - typeStart));
          if (phase == Value && valueStart && end >= valueStart)
            scan.FNames[n].SetValueText(std::string_view(valueStart, end - valueStart));
        }
      }
      typeStart = typeEnd = valueStart = nullptr;
      if (phase == Names) {
        fault(section == Var ? TDiag::CompanionNoColon : TDiag::CompanionNoEquals,
              declarationLine);
      } else if (phase == TypePart && section == Const) {
        fault(TDiag::CompanionTypedNoValue, declarationLine);
      } else if (phase == Value && (previous == "=")) {
        fault(TDiag::CompanionNoValue, declarationLine);
      }
      phase = Start;
      pending.clear();
      continue;
    }
    // A name that starts a line and is followed by "=" or ":" (or "," in a
    // list of variables) after a declaration that could have ended: the
    // ";" between them is missing.
    if ((phase == Value || phase == TypePart) && token.FFirstOnLine && IsName(t) &&
        (next == "=" || next == ":" || (section == Var && next == ",")) && EndsOperand(previous)) {
      fault(TDiag::CompanionNoSemicolon, declarationLine);
      phase = Start;
      pending.clear();
    }
    switch (phase) {
      case Start:
        // "TProc = procedure(x: Integer); cdecl;": a directive of the type above.
        if (IsDirective(t) && previous == ";") {
          phase = Value;
          declarationLine = token.FLine;
          continue;
        }
        if (!IsName(t)) {
          // A declaration starts with its name.
          if (!IsLiteral(t) || GoodLiteral(t))
            fault(TDiag::CompanionNameExpected, token.FLine, t);
          phase = Value;
          declarationLine = token.FLine;
          continue;
        }
        emptyWord = {};
        declarationLine = token.FLine;
        pending.push_back({t, token.FLine,
                           section == Const  ? TCompanionName::Constant
                           : section == Var ? TCompanionName::Variable
                                            : TCompanionName::Type});
        pending.back().FResource = resource;
        phase = Names;
        break;
      case Names:
        if (t == ",") {
          // ("A, B = 5;": a constant or a type has one name.)
          if (section != Var && pending.size() == 1)
            fault(TDiag::CompanionOneName, token.FLine, pending.front().FName);
          break;
        }
        if (IsName(t) && previous == ",") {
          pending.push_back({t, token.FLine, pending.back().FKind});
          break;
        }
        if (previous == ",") {
          fault(TDiag::CompanionNameExpected, token.FLine, t);
          phase = Value;
          pending.clear();
          break;
        }
        if (t == ":" && section != Type) {
          declared = scan.FNames.size();
          scan.FNames.insert(scan.FNames.end(), pending.begin(), pending.end());
          phase = TypePart;
          typeStart = startAfter(i);
        } else if (t == "=" && section != Var) {
          if (section == Type) ahead.erase(AnsiLowerCase(pending.front().FName));
          declared = scan.FNames.size();
          scan.FNames.insert(scan.FNames.end(), pending.begin(), pending.end());
          phase = Value;
          // (A type's definition is its "value".)
          if (section == Type) typeStart = startAfter(i);
          valueStart = startAfter(i);
        } else if (t == "=" && section == Var) {
          fault(TDiag::CompanionVariableEquals, declarationLine);
          phase = Value;
        } else {
          // "TPercent 0..100;": the sign after the name is missing ("<"
          // starts a generic type's parameters).
          if (t != "<")
            fault(section == Var ? TDiag::CompanionNoColon : TDiag::CompanionNoEquals,
                  declarationLine);
          phase = Value;
        }
        pending.clear();
        break;
      case TypePart:
        if (t == "=" && threadvar && depth == 0 && nested == 0 && declared < scan.FNames.size())
          fault(TDiag::CompanionThreadvarValue, declarationLine, scan.FNames[declared].FName);
        // ("A, B: Integer = 0;": one variable may be given a value.)
        else if (t == "=" && section == Var && scan.FNames.size() - declared > 1)
          fault(TDiag::CompanionOneInitialised, declarationLine, scan.FNames[declared].FName);
        if (t == "=") {
          phase = Value;
          typeEnd = t.data();
          valueStart = startAfter(i);
        }
        break;
      case Value:
        break;
    }
  }
  if (phase == Start) sectionEnds();
  typesEnd();
  if (nested > 0)
    fault(TDiag::CompanionOpenRecord, nestedLine);
  else if (depth > 0)
    fault(TDiag::CompanionOpenParen, depthLine);
  else if (phase != Start && section != None)
    fault(TDiag::CompanionNoSemicolon, declarationLine);

  // On a line with a character that the compiler refuses, what the scan
  // made of the rest ("Gr", "ö", "e = 5;") is no mistake of its own.
  if (!illegalLines.empty()) {
    std::erase_if(scan.FDeclarationFaults, [&](const TFinding& f) {
      return f.Kind() != TDiag::CompanionIllegalCharacter && illegalLines.count(f.Line());
    });
  }
  // A name declared twice, whatever it names: routines may share a name
  // when each says "overload", and a class or interface declared ahead
  // ("TFoo = class;") is declared whole once more.
  TNameTable<size_t> seen;  // the number of the declaration in FNames
  for (size_t k = 0; k < scan.FNames.size(); ++k) {
    const TCompanionName& name = scan.FNames[k];
    const auto [entry, added] = seen.Add(name.FName, k);
    if (added) continue;
    const TCompanionName& first = scan.FNames[seen.At(entry)];
    if (first.FKind == TCompanionName::Routine && name.FKind == TCompanionName::Routine) {
      if (!first.FOverload || !name.FOverload)
        fault(TDiag::CompanionOverload, name.FLine, name.FName, size_t{first.FLine});
    } else if (first.FKind == TCompanionName::Type && first.FAhead &&
               name.FKind == TCompanionName::Type && !name.FAhead) {
      seen.At(entry) = k;  // (declared whole: a third one is twice)
    } else {
      fault(TDiag::CompanionTwice, name.FLine, name.FName, size_t{first.FLine});
    }
  }
  return scan;
}

}  // namespace morvane
