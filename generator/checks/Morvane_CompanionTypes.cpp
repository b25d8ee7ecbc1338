/*
 * Builds, from a definitions model's companion declarations, a table of what each declared name
 * means, and checks each declaration along the way, collecting diagnostics in FFaults. The
 * constructor walks the declarations in order and types value expressions through TScope. TScope
 * looks first at the names indexed so far, then at the unit's classes and their variables, then at
 * unit names, so a name used above its declaration comes out undeclared. FIndex maps each name to
 * a code: an index into FMeanings, or a marker for enumeration values and for routines. Find turns
 * that code back into a TNameMeaning. When FOpen is set, names that cannot be resolved count as
 * unknown rather than as faults.
 */
#include "Morvane_CompanionTypes.h"

#include <algorithm>

#include "Morvane_GeneratedNames.h"
#include "Morvane_Pascal.h"

namespace morvane {

namespace {

// Only the five scalar kinds map to a value type; any other kind gives Unknown, which callers
// treat as not known.
TValueType ValueOfKind(TTypeKind kind) {
  switch (kind) {
    case TTypeKind::Whole: return TValueType::Ord;
    case TTypeKind::Real: return TValueType::Real;
    case TTypeKind::Boolean: return TValueType::Bool;
    case TTypeKind::Char: return TValueType::Char;
    case TTypeKind::Text: return TValueType::Text;
    default: return TValueType::Unknown;
  }
}

// The first word of a text, comments and blanks before it skipped.
std::string_view FirstWord(std::string_view text) {
  // Blanks and brace or "(* *)" comments are skipped; an unclosed comment gives an empty result.
  // "//" comments are not skipped.
  size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++at;
    } else if (c == '{') {
      const size_t end = text.find('}', at);
      if (end == std::string_view::npos) return {};
      at = end + 1;
    } else if (c == '(' && at + 1 < text.size() && text[at + 1] == '*') {
      const size_t end = text.find("*)", at + 2);
      if (end == std::string_view::npos) return {};
      at = end + 2;
    } else {
      break;
    }
  }
  size_t end = at;
  while (end < text.size() && (IsLetter(text[end]) || IsDigit(text[end]))) ++end;
  // The result is the run of letters and digits at the start. When there is none, it is the single
  // character there (so "^" or "(" for a pointer or an enumeration), or empty at the end. Example:
  // "{x} (Red, Green)" gives "(".
  return end == at ? text.substr(at, at < text.size() ? 1 : 0) : text.substr(at, end - at);
}

// The parts of `text` between top-level commas (or semicolons) inside its
// outer parentheses, which `text` starts and ends with; {} when it does not.
struct TParts {
  // Top-level comma and semicolon counts. Commas + 1 is the element count an array value gives; a
  // semicolon marks a record value.
  size_t FCommas = 0, FSemicolons = 0;
  bool FFieldName = false;  // "Name:" at the top level (a record's value)
  // False unless the whole text was scanned with its brackets balanced; callers ignore the counts
  // then.
  bool FOk = false;
};
TParts PartsOf(std::string_view text) {
  TParts parts;
  text = TrimBlanks(text);
  // The text is trimmed first, so "(a, b)" with blanks around it is still taken.
  if (text.size() < 2 || text.front() != '(' || text.back() != ')') return parts;
  int depth = 0;
  for (size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    // A quoted text is jumped over whole, so commas and brackets inside it are not counted. A
    // doubled quote simply starts the next quoted run.
    if (c == '\'') {
      const size_t end = text.find('\'', at + 1);
      if (end == std::string_view::npos) return parts;
      at = end;
    } else if (c == '{' || (c == '(' && at + 1 < text.size() && text[at + 1] == '*') ||
               (c == '/' && at + 1 < text.size() && text[at + 1] == '/')) {
      return parts;  // (comments: not followed)
    } else if (c == '(' || c == '[') {
      ++depth;
    } else if (c == ')' || c == ']') {
      // Closing the outer parenthesis before the last character means the text is not one
      // bracketed list, as in "(a) + (b)".
      if (--depth == 0 && at + 1 != text.size()) return parts;  // "(a) + (b)"
    } else if (depth == 1 && c == ',') {
      ++parts.FCommas;
    } else if (depth == 1 && c == ';') {
      ++parts.FSemicolons;
    } else if (depth == 1 && c == ':' && !(at + 1 < text.size() && text[at + 1] == '=')) {
      parts.FFieldName = true;
    }
  }
  parts.FOk = depth == 0;
  return parts;
}

// Enumeration values are typed constants of type Other: constant, but neither a number nor a
// boolean.
TNameMeaning EnumValueMeaning() {
  TNameMeaning meaning{TNameMeaning::Typed, nullptr, TValueType::Other};
  meaning.FConstant = true;
  return meaning;
}

// The search covers the whole text, quoted parts included, so any text holding these characters is
// left unchecked by its callers.
bool HasComment(std::string_view text) {
  return text.find('{') != std::string_view::npos || text.find("(*") != std::string_view::npos ||
         text.find("//") != std::string_view::npos;
}

}  // namespace

// Maps a value type to the word the diagnostics use for it; anything unlisted is "of another
// type".
TWord WordOf(TValueType type) {
  switch (type) {
    case TValueType::Ord: return TWord::AWholeNumber;
    case TValueType::Real: return TWord::ARealNumber;
    case TValueType::Currency: return TWord::ACurrencyValue;
    case TValueType::Bool: return TWord::ABoolean;
    case TValueType::Char: return TWord::ACharacter;
    case TValueType::Text: return TWord::AText;
    default: return TWord::OfAnotherType;
  }
}

// The names a declaration sees: those above it, the unit's classes and
// their variables, the units of the uses clause.
class TCompanionTypes::TScope : public TValueNames {
 public:
  // Holds references only, so the owner and the unit-name table must outlive the scope. The
  // constructor keeps both alive for its whole walk.
  TScope(const TCompanionTypes& owner, const TNameTable<int>& unitNames)
      : FOwner(owner), FUnitNames(unitNames) {}
  // Order of lookup: the companion's own names first, so they shadow the unit's classes and unit
  // names, then those, then unit names.
  TNameMeaning Meaning(std::string_view name) const override {
    if (const std::optional<TNameMeaning> own = FOwner.Find(name)) return *own;
    // The unit's classes and class variables are known, but they never give a number.
    if (FUnitNames.Find(name) != FUnitNames.kNone) return {TNameMeaning::NoNumber};
    const std::string_view useUnit = FOwner.FModel.FUseUnit;
    // Members are never taken alone, and a name marked shipped-only counts only when the uses-unit
    // is a shipped unit.
    if (const TUnitName* unit = FindUnitName(name);
        unit && unit->FKind != TUnitNameKind::Member &&
        (!unit->FShippedOnly || IsShippedUnit(useUnit)))
      return {TNameMeaning::FromUnits, unit};
    // With other units, includes or directives in play, an unresolved name may be declared there,
    // so it is unknown rather than undeclared.
    if (FOwner.FOpen) return {TNameMeaning::Unknown};
    return {TNameMeaning::Undeclared};
  }

 private:
  const TCompanionTypes& FOwner;
  const TNameTable<int>& FUnitNames;
};

// Decodes the code FIndex keeps for a name. A routine code means unknown, and an enumeration value
// (tagged or not) means a constant of type Other. Any other code indexes FMeanings.
std::optional<TNameMeaning> TCompanionTypes::Find(std::string_view name) const {
  const uint32_t entry = FIndex.Find(name);
  if (entry == FIndex.kNone) return std::nullopt;
  const uint32_t kind = FIndex.At(entry);
  if (kind == kRoutine) return TNameMeaning{TNameMeaning::Unknown};
  if (kind == kEnumValue || (kind & kEnumOf)) return EnumValueMeaning();
  const TKept& kept = FMeanings[kind];
  TNameMeaning meaning{kept.FKind, nullptr, kept.FValue};
  meaning.FKnown = kept.FKnown;
  meaning.FOrd = kept.FOrd;
  meaning.FConstant = kept.FConstant;
  meaning.FEnumeration = kept.FEnumeration;
  // For an own routine, FOrd holds its index in FRoutines, so the pointer to it is formed only at
  // lookup.
  if (kept.FKind == TNameMeaning::FromUnits) meaning.FUnit = &FRoutines[static_cast<size_t>(kept.FOrd)];
  return meaning;
}

// Reads a declared type's text into a target value type. When typeWord is given, it receives the
// type's name if the text is a single identifier. Unresolved names give the default target, and a
// fault too unless FOpen is set.
TValueTarget TCompanionTypes::TargetOf(std::string_view typeText, size_t line,
                                       std::string_view* typeWord) {
  TValueTarget target;
  const std::string_view text = TrimBlanks(typeText);
  // A text with a comment is not read at all; the default target is returned.
  if (text.empty() || HasComment(text)) return target;
  const std::string_view first = FirstWord(text);
  // "^T" is a pointer and "(a, b)" an enumeration; neither is a scalar.
  if (first == "^" || first == "(" ) {
    target.FType = TValueType::Other;  // a pointer, an enumeration
    return target;
  }
  for (std::string_view word : {"array", "record", "packed", "bitpacked", "set", "class", "object",
                                "interface", "file", "dispinterface"})
    if (SameName(first, word)) {
      target.FType = TValueType::Other;
      return target;
    }
  // Only a bare "string" or one with a length in brackets is a text. Anything else after the word
  // leaves the target unset.
  if (SameName(first, "string") || SameName(first, "ansistring") || SameName(first, "shortstring")) {
    if (first.size() == text.size() || text[first.size()] == '[' ||
        TrimBlanks(text.substr(first.size())).starts_with('['))
      target.FType = TValueType::Text;
    return target;
  }
  if (!IsIdentifier(text)) {
    // A subrange ("1..10", "'a'..'z'"): of the type of its bounds.
    const size_t dots = text.find("..");
    if (dots != std::string_view::npos && text.find_first_of("'{(", 0) == std::string_view::npos) {
      // (Its bounds are read as expressions elsewhere; here only numbers.)
      const std::string_view low = TrimBlanks(text.substr(0, dots));
      // Only bounds written as numbers are taken, including negative and "$" hex ones: "1..10" and
      // "-5..5" give Ord, while "Low..High" stays unknown.
      if (!low.empty() && (IsDigit(low.front()) || low.front() == '-' || low.front() == '$'))
        target.FType = TValueType::Ord;
    }
    return target;
  }
  // Set before the lookups, so a caller gets the name even when it resolves to nothing.
  if (typeWord) *typeWord = text;
  // An own name that is not a type (a constant used as a type, say) gives the default target, and
  // no fault.
  if (const std::optional<TNameMeaning> own = Find(text)) {
    if (own->FKind == TNameMeaning::Type) target.FType = own->FValue;
    return target;
  }
  const std::string_view useUnit = FModel.FUseUnit;
  const TUnitName* unit = FindUnitName(text);
  // A shipped-only unit name is not seen from a unit that is not shipped; it is treated as absent.
  if (unit && unit->FShippedOnly && !IsShippedUnit(useUnit)) unit = nullptr;
  if (!unit) {
    // A type word of the definition file's kinds is known by its kind.
    if (const TTypeWord& word = TypeWordOf(text); word.FKind != TTypeKind::Unknown) {
      target = NumberTarget(text);
      if (target.FType == TValueType::Unknown) target.FType = ValueOfKind(word.FKind);
      return target;
    }
    // With FOpen the type may come from elsewhere, so it is not reported.
    if (!FOpen) FFaults.emplace_back(TDiag::CompanionUnknownType, line, text);
    return target;
  }
  switch (unit->FKind) {
    case TUnitNameKind::IntType:
      target.FType = TValueType::Ord;
      target.FRanged = true;
      target.FLow = unit->FLow;
      target.FHigh = unit->FHigh;
      // The unit name's size is in bytes: a size of 2 gives 16 bits, with its low and high bounds
      // carried for range checks.
      target.FBits = unit->FSize * 8u;
      break;
    case TUnitNameKind::RealType:
    case TUnitNameKind::CurrencyType:
    case TUnitNameKind::OtherType:
    case TUnitNameKind::Class:
      target.FType = unit->FValue;
      break;
    default:
      break;
  }
  return target;
}

// True for an own name, a class or class variable of the unit, a type word of the definition file,
// or a visible unit name. Used only after the walk, when every own name is indexed.
bool TCompanionTypes::KnownType(std::string_view name, const TNameTable<int>& unitNames) const {
  if (Find(name) || unitNames.Find(name) != unitNames.kNone) return true;
  if (TypeWordOf(name).FKind != TTypeKind::Unknown) return true;
  const TUnitName* unit = FindUnitName(name);
  return unit && (!unit->FShippedOnly || IsShippedUnit(FModel.FUseUnit));
}

uint32_t TCompanionTypes::EnumerationOfValue(std::string_view name) const {
  const uint32_t entry = FIndex.Find(name);
  if (entry == FIndex.kNone) return kNoEnumeration;
  const uint32_t kind = FIndex.At(entry);
  // Only codes tagged with kEnumOf and below kRoutine carry an enumeration; the tag is stripped to
  // give the enumeration's index in FMeanings.
  return kind < kRoutine && (kind & kEnumOf) ? kind & ~kEnumOf : kNoEnumeration;
}

// Precondition: set must point somewhere. It is written for every own type, enumeration or not.
// The result is the enumeration's index in FMeanings, the type's own for an enumeration or its
// base's for a set of one.
uint32_t TCompanionTypes::EnumerationOfType(std::string_view name, bool* set) const {
  const uint32_t entry = IsIdentifier(name) ? FIndex.Find(name) : FIndex.kNone;
  if (entry == FIndex.kNone) return kNoEnumeration;
  const uint32_t kind = FIndex.At(entry);
  // Codes at or above kEnumOf are enumeration values or routines, never types.
  if (kind >= kEnumOf) return kNoEnumeration;
  const TKept& kept = FMeanings[kind];
  if (kept.FKind != TNameMeaning::Type) return kNoEnumeration;
  *set = kept.FSetOfEnumeration;
  if (kept.FSetOfEnumeration) return static_cast<uint32_t>(kept.FOrd);
  return kept.FEnumeration ? kind : kNoEnumeration;
}

// True only when the value names an enumeration value from an enumeration other than the wanted
// one. Values from no known enumeration, or unknown names, are never reported.
bool TCompanionTypes::OtherEnumeration(std::string_view value, uint32_t enumeration, bool set) const {
  value = TrimBlanks(value);
  auto other = [&](std::string_view v) {
    const uint32_t of = EnumerationOfValue(TrimBlanks(v));
    return of != kNoEnumeration && of != enumeration;
  };
  if (!set) return other(value);
  // "[a, b]": each element (a range "b..c" the compiler takes by the
  // values' numbers, whatever their types).
  if (value.size() < 2 || value.front() != '[' || value.back() != ']' || HasComment(value)) return false;
  const std::string_view inner = value.substr(1, value.size() - 2);
  // The loop runs while from <= size, so the part after the last comma is taken too. Example: "a,
  // b" takes "a", then " b" (trimmed later). "[]" takes one empty part, which is found in no
  // enumeration.
  for (size_t from = 0; from <= inner.size();) {
    const size_t comma = std::min(inner.find(',', from), inner.size());
    if (other(inner.substr(from, comma - from))) return true;
    from = comma + 1;
  }
  return false;
}

// Checks bound-related limits of a type text: a string's length (1 to 255), a set's base within 0
// to 255, a one-dimension array's element count against its value, and a subrange's order. Texts
// with quotes or comments are skipped.
void TCompanionTypes::CheckBounds(const TCompanionName& n, std::string_view typeText,
                                  const TValueNames& scope) {
  const std::string_view text = TrimBlanks(typeText);
  if (text.empty() || HasComment(text) || text.find('\'') != std::string_view::npos) return;
  // Shared by every bound read in this call, so at most one not-constant report is made per
  // declaration and type.
  bool notConstant = false;  // (told once)
  auto known = [&](std::string_view expr, int64_t& value) {
    const TExpressionType t = TypeOfExpression(TrimBlanks(expr), scope);
    value = t.FOrd;
    // A bound that names a variable or a typed constant.
    if (!t.FConstant && t.FType != TValueType::Unknown && !notConstant) {
      notConstant = true;
      FFaults.emplace_back(TDiag::CompanionBoundNotConstant, n.FLine, n.FName, TrimBlanks(expr));
    }
    // A bound counts only when it is a whole number whose value is known; otherwise the check it
    // feeds is dropped without a report.
    return t.FType == TValueType::Ord && t.FKnown;
  };
  auto bad = [&](std::string_view what) { FFaults.emplace_back(TDiag::CompanionBadBounds, n.FLine, n.FName, what); };
  // "L..H", bounds in order.
  auto range = [&](std::string_view r, int64_t& low, int64_t& high) {
    const size_t dots = r.find("..");
    if (dots == std::string_view::npos) return false;
    // Splits at the first ".."; a bound that is unknown ends the check quietly, and only bounds
    // out of order are reported.
    if (!known(r.substr(0, dots), low) || !known(r.substr(dots + 2), high)) return false;
    if (low > high) {
      bad(TrimBlanks(r));
      return false;
    }
    return true;
  };
  const std::string_view first = FirstWord(text);
  int64_t low = 0, high = 0;
  if (SameName(first, "string") || SameName(first, "shortstring")) {
    const std::string_view rest = TrimBlanks(text.substr(first.size()));
    int64_t length = 0;
    // "[]" is excluded by size > 2. Example: "string[300]" gives length 300 > 255, which is
    // reported.
    if (rest.size() > 2 && rest.front() == '[' && rest.back() == ']' &&
        known(rest.substr(1, rest.size() - 2), length) && (length < 1 || length > 255))
      bad(text);
    return;
  }
  if (SameName(first, "set")) {
    std::string_view base = TrimBlanks(text.substr(first.size()));
    if (!SameName(FirstWord(base), "of")) return;
    // FirstWord found "of" at the start of the trimmed base, so dropping two characters leaves the
    // set's base type.
    base = TrimBlanks(base.substr(2));
    if (base.find("..") != std::string_view::npos) {
      if (range(base, low, high) && (low < 0 || high > 255)) bad(text);
      return;
    }
    // An own type name is not checked here. Only a number type word, or a unit whole-number type,
    // is checked against 0 to 255.
    if (!IsIdentifier(base) || Find(base)) return;
    const TValueTarget target = NumberTarget(base);
    const TUnitName* unit = FindUnitName(base);
    if ((target.FRanged && (target.FLow < 0 || target.FHigh > 255)) ||
        (unit && unit->FKind == TUnitNameKind::IntType && (unit->FLow < 0 || unit->FHigh > 255)))
      bad(text);
    return;
  }
  if (SameName(first, "array") ||
      (SameName(first, "packed") && SameName(FirstWord(TrimBlanks(text.substr(first.size()))), "array"))) {
    // The first "[" and the first "]" delimit the index, so only a single index type is read.
    const size_t open = text.find('[');
    const size_t close = text.find(']');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return;
    const std::string_view index = TrimBlanks(text.substr(open + 1, close - open - 1));
    if (index.find(',') != std::string_view::npos) return;  // (more dimensions: not followed)
    if (IsIdentifier(index)) {
      // An enumeration of its own, of values without values of their own: one
      // element for each.
      const std::optional<TNameMeaning> own = Find(index);
      if (!own || own->FKind != TNameMeaning::Type || !own->FEnumeration || !own->FKnown) return;
      low = 0;
      // An enumeration of three values gives indexes 0 to 2. One whose values have numbers of
      // their own (FKnown false) is skipped.
      high = own->FOrd - 1;
    } else if (!range(index, low, high)) {
      return;
    }
    if (n.ValueText().empty() || n.FKind == TCompanionName::Type) return;
    const TParts parts = PartsOf(n.ValueText());
    if (!parts.FOk || parts.FSemicolons || parts.FFieldName) return;
    // Only the top-level commas are counted, so nested values such as "((1, 2), (3, 4))" count as
    // 2. Example: "array[1..3] of Integer = (1, 2)" gives 2 against 3 and is reported.
    const int64_t count = static_cast<int64_t>(parts.FCommas) + 1;
    // Spans of a billion or more are not compared, which keeps the difference and its count within
    // bounds.
    if (high - low < 1'000'000'000 && count != high - low + 1) {
      FFaults.emplace_back(TDiag::CompanionCount, n.FLine, n.FName, static_cast<size_t>(count),
                           static_cast<size_t>(high - low + 1));
    }
    return;
  }
  // A type declared as a bare subrange, such as "10..1", is checked only for order.
  if (n.FKind == TCompanionName::Type && text.find("..") != std::string_view::npos &&
      text.find_first_of("([") == std::string_view::npos)
    range(text, low, high);
}

// Walks the companion declarations in order, filling FIndex, FMeanings and FRoutines and checking
// each one. Every lookup during the walk sees only the names added so far.
TCompanionTypes::TCompanionTypes(const TDefinitions& model) : FModel(model) {
  // FOpen is set whenever names can come from outside what the model shows: another unit, includes
  // or directives.
  FOpen = UsesOtherUnit(model.FUseUnit) || model.FCompanionIncludes || model.FCompanionDirectives;
  // The unit's classes and their variables, declared above the companion.
  TNameTable<int> unitNames;
  std::vector<std::string> variables;
  // Reserved to the class count so the vector does not reallocate while it fills.
  variables.reserve(model.FClasses.size());
  for (size_t c = 0; c < model.FClasses.size(); ++c) {
    const std::string_view name = model.ClassName(c);
    if (name.empty()) continue;
    unitNames.Add(name, 0);
    variables.push_back(ClassVariableName(name));
  }
  for (const std::string& v : variables) unitNames.Add(v, 0);
  // The scope reads FIndex through *this, so it sees each name as soon as the walk adds it.
  const TScope scope(*this, unitNames);
  struct TPointed {
    size_t FLine;
    std::string_view FName;
  };
  std::vector<TPointed> pointed;
  // Counts types, constants and variables only; own routines that get a kept meaning may go past
  // it.
  FMeanings.reserve(static_cast<size_t>(
      std::count_if(model.FCompanion.begin(), model.FCompanion.end(), [](const TCompanionName& n) {
        return n.FKind != TCompanionName::EnumValue && n.FKind != TCompanionName::Routine;
      })));
  FIndex.Reserve(model.FCompanion.size());
  // Carries the index of the last kept enumeration to the values listed after it. It is reset at
  // every name that is not an enumeration value.
  uint32_t enumeration = kNoEnumeration;  // of the enumeration values that follow
  for (size_t at = 0; at < model.FCompanion.size(); ++at) {
    const TCompanionName& n = model.FCompanion[at];
    TNameMeaning meaning;
    switch (n.FKind) {
      case TCompanionName::EnumValue:
        meaning = EnumValueMeaning();
        break;
      case TCompanionName::Routine:
        meaning = {TNameMeaning::Unknown};
        // One of its own name (no unit's routine, not overloaded): what it
        // gives, called and named alone (a procedure nothing, one with
        // parameters nothing alone).
        if (!n.FOverload && !FindUnitName(n.FName)) {
          TUnitName routine{};
          routine.FKind = TUnitNameKind::Routine;
          TValueType result = TValueType::None;
          if (!n.FProcedure) {
            // (A result type that nothing declares is not told here.)
            const size_t faults = FFaults.size();
            result = TargetOf(n.TypeText(), n.FLine, nullptr).FType;
            // Faults that TargetOf adds for the result type are removed again, so an undeclared
            // result type gives no report here.
            FFaults.erase(FFaults.begin() + static_cast<std::ptrdiff_t>(faults), FFaults.end());
          }
          routine.FValue = routine.FCallValue = result;
          routine.FNeedsArguments = n.FNeedsArguments;
          meaning.FKind = TNameMeaning::FromUnits;
          // FOrd holds the routine's index in FRoutines; Find turns it back into a pointer.
          meaning.FOrd = static_cast<int64_t>(FRoutines.size());
          FRoutines.push_back(routine);
        }
        break;
      case TCompanionName::Type: {
        meaning.FKind = TNameMeaning::Type;
        meaning.FValue = TargetOf(n.ValueText(), n.FLine, nullptr).FType;
        // Enumeration values appear as EnumValue entries right after their type's name. They are
        // counted here without moving at.
        if (FirstWord(n.ValueText()) == "(" && TrimBlanks(n.ValueText()).ends_with(')')) {
          // An enumeration: its values follow its name.
          size_t count = 0;
          while (at + 1 + count < model.FCompanion.size() &&
                 model.FCompanion[at + 1 + count].FKind == TCompanionName::EnumValue)
            ++count;
          meaning.FEnumeration = count > 0;
          meaning.FOrd = static_cast<int64_t>(count);
          // With "=" anywhere in the text, values may carry numbers of their own, so the count is
          // not taken as the ordinal range.
          meaning.FKnown = count > 0 && n.ValueText().find('=') == std::string_view::npos;
        } else if (const std::string_view def = TrimBlanks(n.ValueText()); SameName(FirstWord(def), "set")) {
          // "set of TLevel": a set of an enumeration of the file.
          const std::string_view rest = TrimBlanks(def.substr(3));
          // def.substr(3) dropped the word "set"; "of" must follow, and the base must be an own
          // enumeration, not a set of one.
          if (SameName(FirstWord(rest), "of")) {
            bool set = false;
            const uint32_t of = EnumerationOfType(TrimBlanks(rest.substr(2)), &set);
            if (of != kNoEnumeration && !set) {
              meaning.FSetOfEnumeration = true;
              meaning.FOrd = of;
            }
          }
        }
        if (!FOpen) CheckBounds(n, n.ValueText(), scope);
        // A pointer's type, a class's parent: a type that the unit sees
        // (a pointer's may be declared further on in its type section).
        if (!FOpen) {
          std::string_view def = TrimBlanks(n.ValueText());
          std::string_view named;
          // "^TNode" names TNode; "class(TBase, IFoo)" names TBase, the first name in the
          // parentheses.
          if (def.starts_with('^')) {
            named = TrimBlanks(def.substr(1));
          } else if (SameName(FirstWord(def), "class") || SameName(FirstWord(def), "object")) {
            def = TrimBlanks(def.substr(FirstWord(def).size()));
            if (def.starts_with('(')) {
              const size_t end = def.find_first_of(",)");
              if (end != std::string_view::npos) named = TrimBlanks(def.substr(1, end - 1));
            }
          }
          // Kept for after the walk, since a pointer's type may be declared further on.
          if (!named.empty() && IsIdentifier(named)) pointed.push_back({n.FLine, named});
        }
        break;
      }
      case TCompanionName::Constant:
      case TCompanionName::Variable: {
        const size_t faultsBefore = FFaults.size();
        meaning.FKind = TNameMeaning::Typed;
        // Only an untyped constant is a true constant; a typed constant and a variable are not.
        meaning.FConstant = n.FKind == TCompanionName::Constant && n.TypeText().empty();
        if (n.TypeText().empty()) {
          // An untyped constant: of its value's type.
          const TExpressionType type = TypeOfExpression(n.ValueText(), scope);
          meaning.FValue = type.FType;
          meaning.FKnown = type.FKnown;
          meaning.FOrd = type.FOrd;
          // A constant's value that names a variable or a typed constant is reported; an unknown
          // value is not.
          if (n.FKind == TCompanionName::Constant && !type.FConstant &&
              type.FType != TValueType::Unknown)
            FFaults.emplace_back(TDiag::CompanionNotConstant, n.FLine, n.FName);
        } else {
          std::string_view typeWord;
          const TValueTarget target = TargetOf(n.TypeText(), n.FLine, &typeWord);
          meaning.FValue = target.FType;
          if (!FOpen) CheckBounds(n, n.TypeText(), scope);
          // A record value that separates its fields with commas is reported. A non-scalar type
          // given a number or boolean that is not parenthesised is a wrong value.
          if (!n.ValueText().empty()) {
            const TExpressionType found = TypeOfExpression(n.ValueText(), scope);
            const TParts parts = PartsOf(n.ValueText());
            if (parts.FOk && parts.FFieldName && parts.FCommas)
              FFaults.emplace_back(TDiag::CompanionRecordComma, n.FLine, n.FName);
            // A pointer, an enumeration, a set, a record, a class: never a
            // number or a boolean.
            if (target.FType == TValueType::Other && !TrimBlanks(n.ValueText()).starts_with('(') &&
                (found.FType == TValueType::Ord || found.FType == TValueType::Real ||
                 found.FType == TValueType::Bool))
              FFaults.emplace_back(TDiag::CompanionWrongValue, n.FLine, n.FName,
                                   typeWord.empty() ? TrimBlanks(n.TypeText()) : typeWord,
                                   WordOf(found.FType), TWord::AValueOfThatType);
          }
          // A value of another enumeration ("Level: TLevel = ccRed;").
          if (!n.ValueText().empty() && !typeWord.empty()) {
            bool set = false;
            // EnumerationOfType also says whether the type is a set, so OtherEnumeration reads the
            // value as "[a, b]" or as a single name.
            const uint32_t want = EnumerationOfType(typeWord, &set);
            if (want != kNoEnumeration && OtherEnumeration(n.ValueText(), want, set))
              FFaults.emplace_back(TDiag::CompanionWrongValue, n.FLine, n.FName, typeWord,
                                   TWord::OfAnotherType, TWord::AValueOfThatType);
          }
          // Pointer, enumeration, set, record and class types are left out here. Judging is for
          // scalar targets, whose value can be cut or refused.
          if (!n.ValueText().empty() && target.FType != TValueType::Unknown &&
              target.FType != TValueType::Other) {
            const TValueJudgement judged = JudgeValue(n.ValueText(), target, scope);
            if (judged.FFault == TValueFault::Cut) {
              FFaults.emplace_back(TDiag::CompanionCut, n.FLine, n.FName, typeWord);
            } else if (judged.FVerdict == TValueVerdict::Refused) {
              if (judged.FFault == TValueFault::Undeclared) {
                FFaults.emplace_back(TDiag::CompanionUndeclared, n.FLine, judged.FName);
              } else if (judged.FFault == TValueFault::OtherType ||
                         judged.FFault == TValueFault::NotANumber) {
                // The value's own type is found again so that the report can name both types; an
                // unknown or matching type gives no report.
                const TExpressionType found = TypeOfExpression(n.ValueText(), scope);
                if (found.FType != TValueType::Unknown && found.FType != target.FType)
                  FFaults.emplace_back(TDiag::CompanionWrongValue, n.FLine, n.FName, typeWord,
                                       WordOf(found.FType), WordOf(target.FType));
              }
            }
          }
        }
        // An initial value is a constant (a typed constant is none).
        if (!FOpen && !n.TypeText().empty() && !n.ValueText().empty() && FFaults.size() == faultsBefore) {
          // Runs only when no fault was added for this declaration, so one value does not get two
          // reports.
          const TExpressionType found = TypeOfExpression(n.ValueText(), scope);
          if (!found.FConstant && found.FType != TValueType::Unknown)
            FFaults.emplace_back(TDiag::CompanionInitNotConstant, n.FLine, n.FName);
        }
        // A resourcestring is a text.
        if (n.FResource && n.TypeText().empty()) {
          // Values typed as whole numbers, reals, booleans or Other are reported; a character, a
          // text, or a value of unknown type is accepted.
          const TExpressionType found = TypeOfExpression(n.ValueText(), scope);
          if (found.FType == TValueType::Ord || found.FType == TValueType::Real ||
              found.FType == TValueType::Bool || found.FType == TValueType::Other)
            FFaults.emplace_back(TDiag::CompanionWrongValue, n.FLine, n.FName, "resourcestring",
                                 WordOf(found.FType), WordOf(TValueType::Text));
        }
        // A name used above its declaration (or nowhere declared).
        if (!n.ValueText().empty() && n.TypeText().empty()) {
          // The value is judged with no target, so only faults of the expression itself come back.
          // Each of the listed refusals maps to a reason word.
          const TValueJudgement judged = JudgeValue(n.ValueText(), TValueTarget{}, scope);
          // Why the compiler refuses a constant's value, when it can tell.
          auto refused = [&](TWord why) {
            FFaults.emplace_back(TDiag::CompanionRefused, n.FLine, n.FName, why);
          };
          if (judged.FVerdict == TValueVerdict::Refused && judged.FFault == TValueFault::Undeclared)
            FFaults.emplace_back(TDiag::CompanionUndeclared, n.FLine, judged.FName);
          else if (judged.FVerdict == TValueVerdict::Refused && judged.FFault == TValueFault::DivisionByZero)
            refused(TWord::ADivisionByZero);
          else if (judged.FVerdict == TValueVerdict::Refused && judged.FFault == TValueFault::RealOperand)
            refused(TWord::ARealWithWholeOperator);
          else if (judged.FVerdict == TValueVerdict::Refused && judged.FFault == TValueFault::Mixed)
            refused(TWord::ATextJoinedToNumber);
          else if (judged.FVerdict == TValueVerdict::Refused && judged.FFault == TValueFault::BadArgument)
            refused(TWord::AnArgumentOfAnotherType);
          else if (judged.FVerdict == TValueVerdict::Refused && judged.FFault == TValueFault::OutOfRange)
            refused(TWord::AWholeNumberBeyond64Bits);
        }
        break;
      }
    }
    // A name declared twice keeps its first meaning (the twice check tells).
    // (Enumeration values and routines mean the same each: no room kept.)
    const bool alike = n.FKind == TCompanionName::EnumValue ||
                       (n.FKind == TCompanionName::Routine && meaning.FKind != TNameMeaning::FromUnits);
    // Enumeration values get kEnumOf joined with their enumeration's index when one is being
    // carried, and kEnumValue otherwise. Routines without a record get kRoutine, and every other
    // name gets the index its meaning will have in FMeanings.
    const uint32_t kept = n.FKind == TCompanionName::EnumValue
                              ? (enumeration != kNoEnumeration ? kEnumOf | enumeration : kEnumValue)
                          : alike ? kRoutine
                                  : static_cast<uint32_t>(FMeanings.size());
    // A duplicate name is not added, so the first declaration keeps its code, and the meaning
    // below is not stored.
    const auto [entry, added] = FIndex.Add(n.FName, kept);
    // The values that follow an enumeration's name are its own.
    if (n.FKind != TCompanionName::EnumValue)
      enumeration = added && meaning.FEnumeration && FMeanings.size() < kEnumOf
                        ? static_cast<uint32_t>(FMeanings.size())
                        : kNoEnumeration;
    // Stored only for a first declaration that owns a meaning, so FMeanings indexes match the
    // codes given in FIndex.
    if (added && !alike)
      FMeanings.push_back({meaning.FOrd, meaning.FKind, meaning.FValue, meaning.FKnown,
                           meaning.FConstant, meaning.FEnumeration, meaning.FSetOfEnumeration});
  }
  // Every own name is indexed by now, so pointer types and class parents declared further on are
  // found.
  for (const TPointed& p : pointed)
    if (!KnownType(p.FName, unitNames)) FFaults.emplace_back(TDiag::CompanionUnknownType, p.FLine, p.FName);
}

}  // namespace morvane
