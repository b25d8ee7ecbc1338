// What the generated code's calls of accessors across the inheritance
// chain find: "Inherited Get<item>" in InitialSuper of a redeclared field,
// "Inherited SetSelf<item>(...)" in the INI read, and the field names that
// the INI write passes.  The compiler takes the nearest member of that name
// from the class named on: a field where a method is meant, or the method
// of another field, breaks the unit.
#include <algorithm>

#include "Morvane_Checks.h"
#include "Morvane_ConstExpr.h"
#include "Morvane_Fielder.h"
#include "Morvane_GeneratedNames.h"
#include "Morvane_ini.h"

namespace morvane {

namespace {

// Can the field named `raw` (as written) start like an accessor ("Set...",
// "Get...") or have an item that starts with `self` (cSelf)?  One look at
// its first two letters lets most fields go.
inline bool MayBeAccessorLike(std::string_view raw, std::string_view self) {
  if (raw.size() < 2) return false;
  const char a = static_cast<char>(raw[0] | 0x20);
  return a == 'g' || a == 's' || raw[0] == ' ' || raw[0] == '\t' ||
         (!self.empty() && ((raw[1] ^ self[0]) & ~0x20) == 0 &&
          StartsWithName(raw.substr(1), self));
}

}  // namespace

void CheckAccessorReach(const TDefinitions& model, TFacts& facts, TDiagnostics& out) {
  const std::string_view self = cSelf;
  // The fields that may matter here, found by one look at two letters.
  std::vector<uint32_t> accessorLike;
  for (size_t f = 0; f < model.FFields.size(); ++f)
    if (MayBeAccessorLike(model.FFields[f].Name(), self))
      accessorLike.push_back(static_cast<uint32_t>(f));
  if (accessorLike.empty()) return;
  const std::string setSelf = SelfSetterPrefix(NamePartsInForce());
  const size_t classes = model.FClasses.size();
  auto parentOf = [&](int32_t c) { return facts.FClasses[static_cast<size_t>(c)].FParentIndex; };
  // The INI write names each saved field ("...CheckWrite<Type>(..., Setx)"):
  // a field named like an accessor may find the accessor of a class between
  // it and the INI class first.  A getter is a function of its field's type;
  // a setter gives no value.
  if (facts.FIniClass >= 0) {
    const size_t ini = static_cast<size_t>(facts.FIniClass);
    size_t budget = 16 * model.FFields.size() + 1024;
    for (const size_t f : accessorLike) {
      if (f >= model.FClasses[ini].FFirstField) break;
      if (facts.FDuplicate[f] || model.FFields[f].NotPersisted()) continue;
      const std::string_view name = model.NameOf(f);
      if (!StartsWithName(name, kSetPrefix) && !StartsWithName(name, kGetPrefix)) continue;
      const std::string_view rest = name.substr(kSetPrefix.size());
      const std::string_view less =
          !self.empty() && StartsWithName(rest, self) ? rest.substr(self.size()) : std::string_view{};
      for (int32_t c = facts.FIniClass; c >= 0; c = parentOf(c)) {
        const auto fields = model.FieldsOf(static_cast<size_t>(c));
        if (fields.size() > budget) return;
        budget -= fields.size();
        if (std::ranges::any_of(fields, [&](size_t k) { return SameName(model.NameOf(k), name); }))
          break;
        const auto method = std::ranges::find_if(fields, [&](size_t k) {
          const std::string_view item = ItemName(model.NameOf(k));
          return SameName(item, rest) || (!less.empty() && SameName(item, less));
        });
        if (method == fields.end()) continue;
        if (StartsWithName(name, kSetPrefix) ||
            !Assignable(model.FFields[*method].TypeName(), model.FFields[f].TypeName()))
          out.Add(TDiag::IniNameIsMethod, model.FFieldSites[f].FLine,
                  {name, model.ClassName(ini), model.ClassName(static_cast<size_t>(c)),
                   model.NameOf(*method)});
        break;
      }
    }
  }

  // The fields that could be found instead of an accessor, by the item
  // whose accessor they stand for: "Get" + x, "SetSelf" + x, and fields of
  // item cSelf + x (whose virtual setter is Set + cSelf + x).
  enum TKind : uint8_t { GetField, SetField, SelfItem };
  struct TLike {
    size_t FField;
    TKind FKind;
  };
  TNameTable<std::vector<TLike>> likes(facts.FMemory);
  for (const size_t f : accessorLike) {
    if (facts.FDuplicate[f]) continue;
    const std::string_view name = model.NameOf(f);
    if (!IsIdentifier(name)) continue;
    auto add = [&](std::string_view key, TKind kind) {
      if (!key.empty()) likes.At(likes.Add(key, {}).first).push_back({f, kind});
    };
    if (StartsWithName(name, kGetPrefix)) add(name.substr(kGetPrefix.size()), GetField);
    if (StartsWithName(name, setSelf)) add(name.substr(setSelf.size()), SetField);
    if (!self.empty() && StartsWithName(ItemName(name), self))
      add(ItemName(name).substr(self.size()), SelfItem);
  }
  if (likes.Size() == 0) return;
  std::vector<uint32_t> owner(model.FFields.size());
  for (size_t c = 0; c < classes; ++c)
    for (const size_t f : model.FieldsOf(c)) owner[f] = static_cast<uint32_t>(c);
  auto hasItem = [&](size_t c, std::string_view item) {
    for (const size_t k : model.FieldsOf(c))
      if (!facts.FDuplicate[k] && SameName(ItemName(model.NameOf(k)), item)) return true;
    return false;
  };
  // The first class from `from` upwards with a member of that name for
  // `item`: the like-named field found there, or none when the accessor
  // itself comes first.
  size_t budget = 16 * model.FFields.size() + 1024;
  auto nearest = [&](int32_t from, std::string_view item, const std::vector<TLike>& candidates,
                     bool setter) -> const TLike* {
    for (int32_t c = from; c >= 0; c = parentOf(c)) {
      const size_t size = model.FieldsOf(static_cast<size_t>(c)).size();
      if (size + candidates.size() > budget) return nullptr;
      budget -= size + candidates.size();
      for (const TLike& like : candidates)
        if (owner[like.FField] == static_cast<uint32_t>(c) &&
            (like.FKind == (setter ? SetField : GetField) || (setter && like.FKind == SelfItem)))
          return &like;
      if (hasItem(static_cast<size_t>(c), item)) return nullptr;
    }
    return nullptr;
  };
  // InitialSuper of a redeclared field: "F := Inherited Get<item>".
  for (size_t c = 0; c < classes; ++c) {
    if (facts.FClasses[c].FParentIndex < 0) continue;
    for (const size_t f : model.FieldsOf(c)) {
      if (facts.FDuplicate[f] || !model.FFields[f].Redeclared()) continue;
      const std::string_view item = ItemName(model.NameOf(f));
      const std::vector<TLike>* candidates = likes.Value(item);
      if (!candidates) continue;
      if (const TLike* like = nearest(facts.FClasses[c].FParentIndex, item, *candidates, false))
        out.Add(TDiag::InheritedGetFindsField, model.FFieldSites[like->FField].FLine,
                {model.NameOf(like->FField), item, model.NameOf(f), model.ClassName(c),
                 model.FFieldSites[f].FLine});
    }
  }
  // The INI read: "Inherited SetSelf<item>(...Read<Type>(...))" from the
  // INI class's parent upwards, for every field it saves.
  if (facts.FIniClass < 0) return;
  const size_t ini = static_cast<size_t>(facts.FIniClass);
  if (facts.FClasses[ini].FParentIndex < 0) return;
  const std::string_view setSelfKept = out.Keep(setSelf);
  for (size_t f = 0; f < model.FClasses[ini].FFirstField; ++f) {
    if (facts.FDuplicate[f] || model.FFields[f].NotPersisted()) continue;
    const std::string_view item = ItemName(model.NameOf(f));
    const std::vector<TLike>* candidates = likes.Value(item);
    if (!candidates) continue;
    const TLike* like = nearest(facts.FClasses[ini].FParentIndex, item, *candidates, true);
    if (!like) continue;
    const size_t line = model.FFieldSites[like->FField].FLine;
    if (like->FKind == SetField) {
      out.Add(TDiag::InheritedSetFindsField, line,
              {model.NameOf(like->FField), setSelfKept, item, cIniRead, model.ClassName(ini),
               model.NameOf(f), model.FFieldSites[f].FLine});
    } else if (!Assignable(model.FFields[f].TypeName(), model.FFields[like->FField].TypeName())) {
      out.Add(TDiag::InheritedSetOtherType, line,
              {model.NameOf(like->FField), ItemName(model.NameOf(like->FField)), setSelfKept, item,
               cIniRead, model.ClassName(ini), model.NameOf(f), model.FFieldSites[f].FLine});
    }
  }
}

}  // namespace morvane
