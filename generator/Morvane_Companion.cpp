/*
 * Finds the names a Pascal text declares at unit level. TScanner cuts the text into tokens and
 * counts lines, passing over blanks, comments and string literals. ScanCompanionNames reads those
 * tokens once, tracking the current section, the depth of parentheses and brackets, and how deeply
 * record, class, object and interface bodies are nested. It keeps a declaration's names only once
 * an "=" or ":" follows them. Each name is a view into the scanned text, so that text must outlive
 * the result.
 */
#include "Morvane_Companion.h"

#include "Morvane_Pascal.h"

namespace morvane {

namespace {

constexpr bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The tokens of a Pascal text: words, and any other sign alone; blanks,
// line ends, comments and string literals are passed over.
class TScanner {
 public:
  explicit TScanner(std::string_view text) : FText(text) {}

  // The next token; empty at the end.  FLine is its line.
  std::string_view Next() {
    for (;;) {
      // An empty token is the end signal; the caller's loop stops on it.
      if (FAt >= FText.size()) return {};
      const char c = FText[FAt];
      if (c == '\n') {
        ++FLine;
        ++FAt;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++FAt;
      } else if (c == '{') {
        Skip("}", 1);
      } else if (c == '(' && At(1) == '*') {
        // Skip steps over the opening sign before searching, so "(*)" is not closed by its own "*"
        // and runs on to a later "*)" or to the end of the text.
        Skip("*)", 2);
      } else if (c == '/' && At(1) == '/') {
        while (FAt < FText.size() && FText[FAt] != '\n') ++FAt;
      } else if (c == '\'') {
        // A string literal becomes one "'" token, so words inside it never count as names; it also
        // ends at a line end.
        ++FAt;
        while (FAt < FText.size() && FText[FAt] != '\'' && FText[FAt] != '\n') ++FAt;
        if (FAt < FText.size() && FText[FAt] == '\'') ++FAt;
        return "'";
      } else if (IsLetter(c) || IsDigit(c) || c == '&') {
        const size_t start = FAt++;
        while (FAt < FText.size() && (IsLetter(FText[FAt]) || IsDigit(FText[FAt]))) ++FAt;
        return FText.substr(start, FAt - start);
      } else {
        // Any other sign is a one-character token, so ":=" arrives as ":" and then "=".
        return FText.substr(FAt++, 1);
      }
    }
  }
  size_t Line() const { return FLine; }

 private:
  // Past the end this gives '\0', which matches no sign the scanner looks for.
  char At(size_t ahead) const {
    return FAt + ahead < FText.size() ? FText[FAt + ahead] : '\0';
  }
  void Skip(std::string_view end, size_t open) {
    FAt += open;
    const size_t found = FText.find(end, FAt);
    const size_t stop = found == std::string_view::npos ? FText.size() : found + end.size();
    for (; FAt < stop; ++FAt)
      if (FText[FAt] == '\n') ++FLine;
  }

  std::string_view FText;
  size_t FAt = 0;
  size_t FLine = 1;
};

bool Is(std::string_view token, std::string_view word) { return SameName(token, word); }

}  // namespace

std::vector<TCompanionName> ScanCompanionNames(std::string_view text) {
  std::vector<TCompanionName> names;
  enum TSection { None, Const, Var, Type } section = None;
  TScanner scanner(text);
  // At the start of a declaration: the names before "=" or ":" are declared.
  bool start = false;
  int depth = 0;   // parentheses and brackets
  int nested = 0;  // record, class, object and interface declarations
  std::string_view previous;
  std::vector<TCompanionName> pending;  // names of the declaration so far
  bool enumeration = false;            // inside "= (" of a type
  bool classHead = false;              // just after "class" or "interface"
  for (std::string_view token = scanner.Next(); !token.empty();
       previous = token, token = scanner.Next()) {
    // Read right after Next, so it is this token's line, with line ends inside skipped comments
    // already counted.
    const size_t line = scanner.Line();
    if (nested == 0 && depth == 0) {
      if (Is(token, "const") || Is(token, "resourcestring")) {
        section = Const;
        start = true;
        continue;
      }
      if (Is(token, "var") || Is(token, "threadvar")) {
        section = Var;
        start = true;
        continue;
      }
      if (Is(token, "type")) {
        section = Type;
        start = true;
        continue;
      }
      if (Is(token, "procedure") || Is(token, "function")) {
        // The routine's name is the very next token, and its line is recorded; section None then
        // stops its parameters from being taken as declarations.
        const std::string_view name = scanner.Next();
        if (IsIdentifier(name) && !IsReservedWord(name))
          names.push_back({name, scanner.Line(), TCompanionName::Routine});
        section = None;
        start = false;
        previous = name;
        continue;
      }
    }
    if (token == "(" || token == "[") {
      ++depth;
      // A "(" directly after "=" in a type section opens an enumeration, as in "TColor = (Red,
      // Green)".
      if (token == "(" && section == Type && nested == 0 && depth == 1 && previous == "=")
        enumeration = true;
      continue;
    }
    if (token == ")" || token == "]") {
      if (depth > 0) --depth;
      // Closing the outermost bracket ends the enumeration.
      if (depth == 0) enumeration = false;
      continue;
    }
    // Only identifiers right after "(" or "," are values, so in "(A = 1, B)" the 1 is not one.
    if (enumeration && depth == 1 && IsIdentifier(token) && (previous == "(" || previous == ",")) {
      names.push_back({token, line, TCompanionName::EnumValue});
      continue;
    }
    if (depth > 0) continue;
    // A class header's "(TParent)" is taken by the bracket handling above before it gets here, so
    // classHead stays true until the ";" that ends "class(TParent);".
    if ((previous == "=" || previous == ":" || Is(previous, "packed") ||
         Is(previous, "bitpacked")) &&
        (Is(token, "record") || Is(token, "object") || Is(token, "interface") ||
         Is(token, "class"))) {
      ++nested;
      classHead = !Is(token, "record");
      continue;
    }
    if (nested > 0) {
      // "class;" (declared further on), "class of ..." and "class(TParent);"
      // have no body.
      if (Is(token, "end")) --nested;
      else if (classHead && (token == ";" || Is(token, "of"))) --nested;
      classHead = false;
      continue;
    }
    // ";" ends a declaration; names are collected again only inside a section.
    if (token == ";") {
      start = section != None;
      pending.clear();
      continue;
    }
    if (!start) continue;
    // Names wait in pending until "=" or ":" shows they were declared: "A, B: Integer;" in a var
    // section yields A and B.
    if (IsIdentifier(token) && !IsReservedWord(token)) {
      const TCompanionName::TKind kind = section == Const ? TCompanionName::Constant
                                         : section == Var ? TCompanionName::Variable
                                                          : TCompanionName::Type;
      pending.push_back({token, line, kind});
      continue;
    }
    if (token == ",") continue;
    if (token == "=" || token == ":") {
      names.insert(names.end(), pending.begin(), pending.end());
      pending.clear();
    } else {
      pending.clear();
    }
    // The rest of the declaration, up to its ";", is its type or value and names nothing new.
    start = false;
  }
  return names;
}

}  // namespace morvane
