// The initial values of number fields, as the compiler reads them where the
// unit has them: in InitialSelf ("Fa := value;") and, for a field that the
// INI class saves, as the default of a read.  What a name in a value means
// is told by the model (its classes, fields and the methods they make),
// the companion file, and the units of the uses clause.
#include <algorithm>
#include <deque>
#include <string>

#include "Morvane_Checks.h"
#include "Morvane_CompanionTypes.h"
#include "Morvane_ConstExpr.h"
#include "Morvane_Fielder.h"
#include "Morvane_GeneratedNames.h"
#include "Morvane_ini.h"

namespace morvane {

namespace {

// What a name in an initial value means in the class of the value: its
// methods, the unit's own names (classes, variables, fields and what they
// make, the companion file's), then the units of the uses clause.  The
// tables are made the first time a value holds a name.
class TModelNames : public TValueNames {
 public:
  TModelNames(const TDefinitions& model, const TFacts& facts)
      : FModel(model), FFacts(facts), FMethods(ClassMethodNames(NamePartsInForce())) {}

  // The class whose InitialSelf holds the value, and whether the INI
  // class's read holds it too.
  void Place(size_t c, bool inRead) {
    FClass = c;
    FInRead = inRead;
  }

  TNameMeaning Meaning(std::string_view name) const override {
    Build();
    if (IsProcedure(name)) return {TNameMeaning::Procedure};
    const std::optional<TNameMeaning> companion =
        FModel.FCompanion.empty() ? std::nullopt : FModel.CompanionTypes().Find(name);
    if (const uint32_t own = FOwn.Find(name); own != FOwn.kNone) {
      // (A name that the companion file declares too is not judged.)
      const char kind = companion ? kOther : FOwn.At(own);
      if (kind == kObject) return {TNameMeaning::NoNumber};
      // A field is seen in its class and the classes below.
      if (kind == kField && Declares(FClass, ItemName(name), name))
        return Typed(FFieldTypes.At(FFieldTypes.Find(name)));
      if (kind != kField) return {TNameMeaning::Unknown};
    } else if (companion) {
      return *companion;
    }
    if (SameName(name, "Self")) return {TNameMeaning::NoNumber};
    // The INI methods' local variable: an object there, unknown elsewhere.
    if (SameName(name, kIniFileVariable)) return {TNameMeaning::NoNumber};
    if (const std::string_view item = AccessorItem(name); !item.empty()) {
      if (StartsWithName(name, kSetPrefix)) {
        if (Declares(FClass, item, {})) return {TNameMeaning::Procedure};
        return {TNameMeaning::Unknown};
      }
      // A getter gives its field's value.
      if (Declares(FClass, item, {})) return Typed(FItemTypes.At(FItemTypes.Find(item)));
      return {TNameMeaning::Unknown};
    }
    const std::string_view useUnit = FModel.FUseUnit;
    if (const TUnitName* unit = FindUnitName(name);
        unit && (!unit->FShippedOnly || IsShippedUnit(useUnit)))
      return {TNameMeaning::FromUnits, unit};
    // Another unit may declare anything; so may the ancestors that come
    // from a unit.
    if (UsesOtherUnit(useUnit) || FModel.FCompanionIncludes) return {TNameMeaning::Unknown};
    if (!MembersKnown(static_cast<int32_t>(FClass)) || (FInRead && !MembersKnown(FFacts.FIniClass)))
      return {TNameMeaning::Unknown};
    return {TNameMeaning::Undeclared};
  }

 private:
  static TNameMeaning Typed(TValueType type) {
    TNameMeaning meaning{TNameMeaning::Typed};
    meaning.FValue = type;
    return meaning;
  }
  int32_t ParentOf(int32_t c) const { return FFacts.FClasses[static_cast<size_t>(c)].FParentIndex; }
  // The methods without a result that every class with fields has, and
  // the INI class's read and write in it and the classes below it.
  bool IsProcedure(std::string_view name) const {
    for (const TMethodName& method : FMethods)
      if (SameName(name, method.FName)) return true;
    if (SameName(name, cIniRead) || SameName(name, cIniWrite))
      return FInRead || DescendsFromIni(FClass);
    return false;
  }
  bool DescendsFromIni(size_t c) const {
    BuildChains();
    return FBelowIni[c];
  }
  // The item of Set..., Get..., SetSelf..., GetSelf... of some field of
  // the file; empty for other names.
  std::string_view AccessorItem(std::string_view name) const {
    if (!StartsWithName(name, kSetPrefix) && !StartsWithName(name, kGetPrefix)) return {};
    const std::string_view rest = name.substr(kSetPrefix.size());
    const std::string_view self = cSelf;
    if (!self.empty() && StartsWithName(rest, self) &&
        FItems.Find(rest.substr(self.size())) != FItems.kNone)
      return rest.substr(self.size());
    return FItems.Find(rest) != FItems.kNone ? rest : std::string_view{};
  }
  // Does class `c` (or, for a read, the INI class) have a field of this
  // item (and, unless empty, this name), itself or through an ancestor?
  // A class whose line of ancestors leaves the file may have anything.
  // (The caller's item is that of the name, when it gives one.)
  bool Declares(size_t c, std::string_view item, std::string_view name) const {
    auto inChain = [&](int32_t k) {
      if (!MembersKnown(k)) return true;
      return name.empty() ? InChain(FByItem, FItemClasses, item, k)
                          : InChain(FByName, FNameClasses, name, k);
    };
    return inChain(static_cast<int32_t>(c)) || (FInRead && inChain(FFacts.FIniClass));
  }
  // Are all the members of class `c` known: does its line of ancestors end
  // in TObject, or in a class without parent?
  bool MembersKnown(int32_t c) const {
    if (c < 0) return false;
    BuildChains();
    return FMembersKnown[static_cast<size_t>(c)];
  }

  // The classes that declare a field of one name (or item), in the order
  // of a walk of the tree of classes: each with its place in the walk and
  // the last place reached by its own descendants or by those of a class
  // before it in the list.
  struct TDeclarer {
    uint32_t FPlace;
    uint32_t FReach;
  };
  struct TDeclarers {
    std::vector<uint32_t> FStart;  // per key, where its classes begin; one more at the end
    std::vector<TDeclarer> FClasses;
  };
  // Does class `c` or an ancestor declare a field keyed `key`?  An
  // ancestor's place in the walk is at most the class's, and its
  // descendants reach the class's.
  bool InChain(const TNameTable<char>& keys, const TDeclarers& declarers, std::string_view key,
               int32_t c) const {
    BuildDeclarers();
    const uint32_t k = keys.Find(key);
    if (k == keys.kNone) return false;
    const uint32_t place = FPlace[static_cast<size_t>(c)];
    const auto begin = declarers.FClasses.begin() + declarers.FStart[k];
    const auto end = declarers.FClasses.begin() + declarers.FStart[k + 1];
    const auto after = std::upper_bound(
        begin, end, place, [](uint32_t p, const TDeclarer& d) { return p < d.FPlace; });
    return after != begin && std::prev(after)->FReach >= place;
  }
  // What each class's line of ancestors makes of it, worked out once per
  // class: a parent comes before its classes in the file.
  void BuildChains() const {
    if (FChainsBuilt) return;
    FChainsBuilt = true;
    const size_t n = FModel.FClasses.size();
    FMembersKnown.assign(n, false);
    FBelowIni.assign(n, false);
    for (size_t c = 0; c < n; ++c) {
      const int32_t p = ParentOf(static_cast<int32_t>(c));
      if (p < 0) {
        const std::string_view parent = FModel.ParentName(c);
        FMembersKnown[c] = parent.empty() || SameName(parent, "TObject");
      } else {
        FMembersKnown[c] = FMembersKnown[static_cast<size_t>(p)];
      }
      FBelowIni[c] = static_cast<int32_t>(c) == FFacts.FIniClass ||
                     (p >= 0 && FBelowIni[static_cast<size_t>(p)]);
    }
  }
  // The classes that declare each field name and each item, made the
  // first time a value names a field or an accessor.
  void BuildDeclarers() const {
    if (FDeclarersBuilt) return;
    FDeclarersBuilt = true;
    const size_t n = FModel.FClasses.size();
    std::vector<uint32_t> size(n, 1), next(n);
    // Places in a walk of the tree: a class, then its descendants.
    for (size_t c = n; c-- > 0;)
      if (const int32_t p = ParentOf(static_cast<int32_t>(c)); p >= 0)
        size[static_cast<size_t>(p)] += size[c];
    FPlace.assign(n, 0);
    std::vector<uint32_t> byPlace(n);
    uint32_t roots = 0;
    for (size_t c = 0; c < n; ++c) {
      const int32_t p = ParentOf(static_cast<int32_t>(c));
      uint32_t& from = p < 0 ? roots : next[static_cast<size_t>(p)];
      FPlace[c] = from;
      from += size[c];
      next[c] = FPlace[c] + 1;
      byPlace[FPlace[c]] = static_cast<uint32_t>(c);
    }
    auto index = [&](TNameTable<char>& keys, TDeclarers& declarers, auto keyOf) {
      std::vector<uint32_t> keyOfField(FModel.FFields.size(), TNameTable<char>::kNone);
      for (size_t f = 0; f < FModel.FFields.size(); ++f)
        if (const std::string_view key = keyOf(f); !key.empty())
          keyOfField[f] = keys.Add(key, 0).first;
      declarers.FStart.assign(keys.Size() + 1, 0);
      for (const uint32_t k : keyOfField)
        if (k != keys.kNone) ++declarers.FStart[k + 1];
      for (size_t k = 0; k < keys.Size(); ++k) declarers.FStart[k + 1] += declarers.FStart[k];
      declarers.FClasses.resize(declarers.FStart.back());
      std::vector<uint32_t> fill(declarers.FStart.begin(), declarers.FStart.end() - 1);
      for (const uint32_t c : byPlace)
        for (const size_t f : FModel.FieldsOf(c))
          if (const uint32_t k = keyOfField[f]; k != keys.kNone) {
            const uint32_t reach = FPlace[c] + size[c] - 1;
            const uint32_t at = fill[k]++;
            declarers.FClasses[at] = {FPlace[c],
                                      at > declarers.FStart[k]
                                          ? std::max(reach, declarers.FClasses[at - 1].FReach)
                                          : reach};
          }
    };
    index(FByName, FNameClasses, [&](size_t f) { return FModel.NameOf(f); });
    index(FByItem, FItemClasses, [&](size_t f) { return ItemName(FModel.NameOf(f)); });
  }
  void Build() const {
    if (FBuilt) return;
    FBuilt = true;
    // A name that is also something else than a class or its variable is
    // not judged.
    auto add = [&](std::string_view name, char kind) {
      if (name.empty()) return;
      const auto [entry, added] = FOwn.Add(name, kind);
      if (!added && FOwn.At(entry) != kind) FOwn.At(entry) = kOther;
    };
    for (size_t c = 0; c < FModel.FClasses.size(); ++c) {
      const std::string_view name = FModel.ClassName(c);
      add(name, kObject);
      if (!name.empty()) FVars.push_back(ClassVariableName(name));
    }
    for (const std::string& var : FVars) add(var, kObject);
    // The type of each field name's values and each item's getters (of
    // another type in another class: not known).
    auto type = [&](TNameTable<TValueType>& table, std::string_view key, TValueType t) {
      const auto [entry, added] = table.Add(key, t);
      if (!added && table.At(entry) != t) table.At(entry) = TValueType::Unknown;
    };
    for (size_t f = 0; f < FModel.FFields.size(); ++f) {
      const std::string_view name = FModel.NameOf(f);
      add(name, kField);
      const TFielder& field = FModel.FFields[f];
      TValueType t = TValueType::Unknown;
      switch (field.Kind()) {
        case TTypeKind::Whole: t = TValueType::Ord; break;
        case TTypeKind::Real:
          t = SameName(TrimBlanks(field.TypeName()), "currency") ? TValueType::Currency
                                                                 : TValueType::Real;
          break;
        case TTypeKind::Boolean: t = TValueType::Bool; break;
        case TTypeKind::Char: t = TValueType::Char; break;
        case TTypeKind::Text: t = TValueType::Text; break;
        default: break;
      }
      if (!SameType(field.TypeName(), TrimBlanks(field.TypeName()))) t = TValueType::Unknown;
      type(FFieldTypes, name, t);
      if (!ItemName(name).empty()) {
        FItems.Add(ItemName(name), 0);
        type(FItemTypes, ItemName(name), t);
      }
    }
  }
  static constexpr char kOther = 0, kObject = 1, kField = 2;

  const TDefinitions& FModel;
  const TFacts& FFacts;
  const std::vector<TMethodName> FMethods;
  size_t FClass = 0;
  bool FInRead = false;
  mutable bool FBuilt = false, FChainsBuilt = false, FDeclarersBuilt = false;
  mutable std::vector<bool> FMembersKnown, FBelowIni;
  mutable std::vector<uint32_t> FPlace;
  mutable TNameTable<char> FByName, FByItem;
  mutable TDeclarers FNameClasses, FItemClasses;
  mutable TNameTable<char> FOwn, FItems;
  mutable TNameTable<TValueType> FFieldTypes, FItemTypes;
  mutable std::deque<std::string> FVars;
};

size_t Count(std::string_view text, std::string_view what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Does the value hold "{" or "(", which may start a comment?  (A loop of
// its own: values are a few bytes, shorter than a library call's set-up.)
bool MayHoldComment(std::string_view value) {
  for (char c : value)
    if (c == '{' || c == '(') return true;
  return false;
}

// Does a number value leave a comment open ("{" or "(*" without its end)?
bool LeavesCommentOpen(std::string_view value) {
  if (!MayHoldComment(value)) return false;
  const size_t brace = value.rfind('{'), parenStar = value.rfind("(*");
  return (brace != std::string_view::npos && value.find('}', brace) == std::string_view::npos) ||
         (parenStar != std::string_view::npos &&
          value.find("*)", parenStar + 2) == std::string_view::npos);
}

std::string WideText(TValueJudgement::TWideValue value) {
  const bool negative = value < 0;
  __extension__ typedef unsigned __int128 TMagnitude;
  TMagnitude magnitude = negative ? -static_cast<TMagnitude>(value) : static_cast<TMagnitude>(value);
  std::string text;
  do {
    text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(magnitude % 10)));
    magnitude /= 10;
  } while (magnitude > 0);
  if (negative) text.insert(text.begin(), '-');
  return text;
}

bool IsNumberField(const TFielder& field) {
  return field.Kind() == TTypeKind::Whole || field.Kind() == TTypeKind::Real;
}

}  // namespace

struct TNumberValueCheck::TState {
  TState(const TDefinitions& model, const TFacts& facts) : FNames(model, facts) {}
  TModelNames FNames;
  bool FLooked = false;
  size_t FOpenComment = SIZE_MAX;  // the first field whose value leaves a comment open
  // The "}" and "*)" in the unit's text from the definition file (names,
  // type words, values, class headers), counted the first time a value
  // holds a comment.
  bool FClosersCounted = false;
  size_t FBraces = 0, FParenStars = 0;
};

TNumberValueCheck::TNumberValueCheck(const TDefinitions& model, const TFacts& facts)
    : FModel(model), FFacts(facts), FState(std::make_unique<TState>(model, facts)) {}

TNumberValueCheck::~TNumberValueCheck() = default;

void TNumberValueCheck::Judge(size_t c, size_t f, TDiagnostics& out) {
  const TFielder& field = FModel.FFields[f];
  const std::string_view value = field.InitialText();
  const std::string_view type = TrimBlanks(field.TypeName());
  const TValueTarget target = NumberTarget(type);
  // Never refused, wherever it stands; within the range, never cut.
  if (IsPlainNumber(value) && PlainNumberFits(value, target)) return;
  TState& state = *FState;
  if (!state.FLooked) {
    // A comment that a number value leaves open takes the unit's text
    // after it until something closes it: then only that value is judged.
    state.FLooked = true;
    for (size_t g = 0; g < FModel.FFields.size(); ++g)
      if (IsNumberField(FModel.FFields[g]) && LeavesCommentOpen(FModel.FFields[g].InitialText())) {
        state.FOpenComment = g;
        break;
      }
  }
  if (state.FOpenComment != SIZE_MAX && state.FOpenComment != f) return;
  TValuePlace place;
  if (MayHoldComment(value) &&
      (value.find('{') != std::string_view::npos || value.find("(*") != std::string_view::npos)) {
    // Is there a "}" (a "*)") anywhere else in the unit's text from the
    // definition file, which could close a comment left open?
    if (!state.FClosersCounted) {
      state.FClosersCounted = true;
      for (size_t g = 0; g < FModel.FFields.size(); ++g)
        for (std::string_view text : {FModel.FFields[g].Name(), FModel.FFields[g].TypeName(),
                                      FModel.FFields[g].InitialText()}) {
          state.FBraces += Count(text, "}");
          state.FParenStars += Count(text, "*)");
        }
      for (size_t k = 0; k < FModel.FClasses.size(); ++k) {
        state.FBraces += Count(FModel.FClasses[k].FHeader, "}");
        state.FParenStars += Count(FModel.FClasses[k].FHeader, "*)");
      }
    }
    place.FBraceLater = state.FBraces > Count(value, "}");
    place.FParenStarLater = state.FParenStars > Count(value, "*)");
  }
  const int32_t ini = FFacts.FIniClass;
  place.FInReadCall = ini >= 0 && !field.NotPersisted() &&
                      f < FModel.FClasses[static_cast<size_t>(ini)].FFirstField;
  const auto fields = FModel.FieldsOf(c);
  place.FLastStatement = !fields.empty() && f == fields.back();
  state.FNames.Place(c, place.FInReadCall);
  const TValueJudgement judged = JudgeNumberValue(value, target, place, state.FNames);
  if (judged.FVerdict != TValueVerdict::Refused && judged.FVerdict != TValueVerdict::Cut) return;
  const size_t line = FModel.FFieldSites[f].FLine;
  const std::string_view name = FModel.NameOf(f);
  switch (judged.FFault) {
    case TValueFault::Cut:
      out.Add(TDiag::ValueCut, line,
              {value, type, name, out.Keep(WideText(judged.FCut)), out.Keep(std::to_string(target.FLow)),
               out.Keep(std::to_string(target.FHigh))});
      break;
    case TValueFault::OtherType:
      out.Add(TDiag::ValueOtherType, line,
              {value, type, name, judged.FName, ValueTypeText(judged.FFound),
               field.Kind() == TTypeKind::Whole ? "a whole number" : "a number"});
      break;
    case TValueFault::Undeclared:
      out.Add(TDiag::ValueUndeclared, line, {value, type, name, judged.FName});
      break;
    case TValueFault::Method:
      out.Add(TDiag::ValueNamesMethod, line, {value, type, name, judged.FName});
      break;
    case TValueFault::OutOfRange:
      out.Add(TDiag::ValueOutOfRange, line, {value, type, name});
      break;
    case TValueFault::RealOperand:
      out.Add(TDiag::ValueRealOperand, line, {value, type, name});
      break;
    case TValueFault::BreaksRead:
      out.Add(TDiag::ValueBreaksRead, line, {value, type, name, cIniRead});
      break;
    case TValueFault::BreaksNext: {
      // "Initial" + cSelf, kept with the diagnostics.
      out.Add(TDiag::ValueBreaksNext, line, {value, type, name, out.Keep(cInitial + cSelf)});
      break;
    }
    default:
      out.Add(TDiag::NotNumber, line,
              {value, type, name,
               field.Kind() == TTypeKind::Whole ? "whole number" : "number"});
      break;
  }
}

}  // namespace morvane
