#include "Morvane_CompanionTypes.h"

#include <algorithm>

#include "Morvane_GeneratedNames.h"
#include "Morvane_Pascal.h"

namespace morvane {

namespace {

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
  return end == at ? text.substr(at, at < text.size() ? 1 : 0) : text.substr(at, end - at);
}

TNameMeaning EnumValueMeaning() {
  TNameMeaning meaning{TNameMeaning::Typed, nullptr, TValueType::Other};
  meaning.FConstant = true;
  return meaning;
}

bool HasComment(std::string_view text) {
  return text.find('{') != std::string_view::npos || text.find("(*") != std::string_view::npos ||
         text.find("//") != std::string_view::npos;
}

}  // namespace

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
  TScope(const TCompanionTypes& owner, const TNameTable<int>& unitNames)
      : FOwner(owner), FUnitNames(unitNames) {}
  TNameMeaning Meaning(std::string_view name) const override {
    if (const std::optional<TNameMeaning> own = FOwner.Find(name)) return *own;
    if (FUnitNames.Find(name) != FUnitNames.kNone) return {TNameMeaning::NoNumber};
    const std::string_view useUnit = FOwner.FModel.FUseUnit;
    if (const TUnitName* unit = FindUnitName(name);
        unit && unit->FKind != TUnitNameKind::Member &&
        (!unit->FShippedOnly || IsShippedUnit(useUnit)))
      return {TNameMeaning::FromUnits, unit};
    if (FOwner.FOpen) return {TNameMeaning::Unknown};
    return {TNameMeaning::Undeclared};
  }

 private:
  const TCompanionTypes& FOwner;
  const TNameTable<int>& FUnitNames;
};

std::optional<TNameMeaning> TCompanionTypes::Find(std::string_view name) const {
  const uint32_t entry = FIndex.Find(name);
  if (entry == FIndex.kNone) return std::nullopt;
  const uint32_t kind = FIndex.At(entry);
  if (kind == kRoutine) return TNameMeaning{TNameMeaning::Unknown};
  if (kind == kEnumValue) return EnumValueMeaning();
  const TKept& kept = FMeanings[kind];
  TNameMeaning meaning{kept.FKind, nullptr, kept.FValue};
  meaning.FKnown = kept.FKnown;
  meaning.FOrd = kept.FOrd;
  meaning.FConstant = kept.FConstant;
  return meaning;
}

TValueTarget TCompanionTypes::TargetOf(std::string_view typeText, size_t line,
                                       std::string_view* typeWord) {
  TValueTarget target;
  const std::string_view text = TrimBlanks(typeText);
  if (text.empty() || HasComment(text)) return target;
  const std::string_view first = FirstWord(text);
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
      if (!low.empty() && (IsDigit(low.front()) || low.front() == '-' || low.front() == '$'))
        target.FType = TValueType::Ord;
    }
    return target;
  }
  if (typeWord) *typeWord = text;
  if (const std::optional<TNameMeaning> own = Find(text)) {
    if (own->FKind == TNameMeaning::Type) target.FType = own->FValue;
    return target;
  }
  const std::string_view useUnit = FModel.FUseUnit;
  const TUnitName* unit = FindUnitName(text);
  if (unit && unit->FShippedOnly && !IsShippedUnit(useUnit)) unit = nullptr;
  if (!unit) {
    // A type word of the definition file's kinds is known by its kind.
    if (const TTypeWord& word = TypeWordOf(text); word.FKind != TTypeKind::Unknown) {
      target = NumberTarget(text);
      if (target.FType == TValueType::Unknown) target.FType = ValueOfKind(word.FKind);
      return target;
    }
    if (!FOpen) FFaults.emplace_back(TDiag::CompanionUnknownType, line, text);
    return target;
  }
  switch (unit->FKind) {
    case TUnitNameKind::IntType:
      target.FType = TValueType::Ord;
      target.FRanged = true;
      target.FLow = unit->FLow;
      target.FHigh = unit->FHigh;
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

TCompanionTypes::TCompanionTypes(const TDefinitions& model) : FModel(model) {
  FOpen = UsesOtherUnit(model.FUseUnit) || model.FCompanionIncludes || model.FCompanionDirectives;
  // The unit's classes and their variables, declared above the companion.
  TNameTable<int> unitNames;
  std::vector<std::string> variables;
  variables.reserve(model.FClasses.size());
  for (size_t c = 0; c < model.FClasses.size(); ++c) {
    const std::string_view name = model.ClassName(c);
    if (name.empty()) continue;
    unitNames.Add(name, 0);
    variables.push_back(ClassVariableName(name));
  }
  for (const std::string& v : variables) unitNames.Add(v, 0);
  const TScope scope(*this, unitNames);
  FMeanings.reserve(static_cast<size_t>(
      std::count_if(model.FCompanion.begin(), model.FCompanion.end(), [](const TCompanionName& n) {
        return n.FKind != TCompanionName::EnumValue && n.FKind != TCompanionName::Routine;
      })));
  FIndex.Reserve(model.FCompanion.size());
  for (const TCompanionName& n : model.FCompanion) {
    TNameMeaning meaning;
    switch (n.FKind) {
      case TCompanionName::EnumValue:
        meaning = EnumValueMeaning();
        break;
      case TCompanionName::Routine:
        meaning = {TNameMeaning::Unknown};
        break;
      case TCompanionName::Type: {
        meaning.FKind = TNameMeaning::Type;
        meaning.FValue = TargetOf(n.ValueText(), n.FLine, nullptr).FType;
        break;
      }
      case TCompanionName::Constant:
      case TCompanionName::Variable: {
        meaning.FKind = TNameMeaning::Typed;
        meaning.FConstant = n.FKind == TCompanionName::Constant && n.TypeText().empty();
        if (n.TypeText().empty()) {
          // An untyped constant: of its value's type.
          const TExpressionType type = TypeOfExpression(n.ValueText(), scope);
          meaning.FValue = type.FType;
          meaning.FKnown = type.FKnown;
          meaning.FOrd = type.FOrd;
          if (n.FKind == TCompanionName::Constant && !type.FConstant &&
              type.FType != TValueType::Unknown)
            FFaults.emplace_back(TDiag::CompanionNotConstant, n.FLine, n.FName);
        } else {
          std::string_view typeWord;
          const TValueTarget target = TargetOf(n.TypeText(), n.FLine, &typeWord);
          meaning.FValue = target.FType;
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
                const TExpressionType found = TypeOfExpression(n.ValueText(), scope);
                if (found.FType != TValueType::Unknown && found.FType != target.FType)
                  FFaults.emplace_back(TDiag::CompanionWrongValue, n.FLine, n.FName, typeWord,
                                       WordOf(found.FType), WordOf(target.FType));
              }
            }
          }
        }
        // A name used above its declaration (or nowhere declared).
        if (!n.ValueText().empty() && n.TypeText().empty()) {
          const TValueJudgement judged = JudgeValue(n.ValueText(), TValueTarget{}, scope);
          if (judged.FVerdict == TValueVerdict::Refused && judged.FFault == TValueFault::Undeclared)
            FFaults.emplace_back(TDiag::CompanionUndeclared, n.FLine, judged.FName);
        }
        break;
      }
    }
    // A name declared twice keeps its first meaning (the twice check tells).
    // (Enumeration values and routines mean the same each: no room kept.)
    const bool alike = n.FKind == TCompanionName::EnumValue || n.FKind == TCompanionName::Routine;
    const uint32_t kept = n.FKind == TCompanionName::EnumValue ? kEnumValue
                          : n.FKind == TCompanionName::Routine ? kRoutine
                                                              : static_cast<uint32_t>(FMeanings.size());
    const auto [entry, added] = FIndex.Add(n.FName, kept);
    if (added && !alike)
      FMeanings.push_back(
          {meaning.FOrd, meaning.FKind, meaning.FValue, meaning.FKnown, meaning.FConstant});
  }
}

}  // namespace morvane
