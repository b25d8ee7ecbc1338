// Inheritance: the fields generated with "override", and the fields the
// INI-persisting class reaches through its ancestors.
#include <algorithm>

#include "Morvane_Checks.h"
#include "Morvane_ConstExpr.h"
#include "Morvane_Fielder.h"

namespace morvane {

// A redeclared field is generated with "override": an ancestor must declare
// the same accessors, of the same type.  One walk over the inheritance
// forest, keeping for each item name the declarations on the path from the
// root; only the item names of redeclared fields are kept.  Each field is
// looked at once on entering its class, so the walk is linear whatever the
// shape of the tree.
void CheckOverrides(const TDefinitions& model, TFacts& facts, TDiagnostics& out) {
  auto overrides = [&](size_t f) {
    return model.FFields[f].Redeclared() && !facts.FDuplicate[f];
  };
  auto parentOf = [&](size_t c) { return facts.FClasses[c].FParentIndex; };
  // What is wrong with each field that says "override", found in the walk's
  // order and reported in the file's: no ancestor declares it, or the
  // nearest that does (its field and class) with another type.
  struct TVerdict {
    int32_t FDeclared = -1;  // -1: no ancestor declares it
    int32_t FOwner = -1;
  };
  std::vector<std::pair<uint32_t, TVerdict>> wrong;
  // A redeclared field of a class without parent has no ancestor at all;
  // only the trees with redeclared fields below their root are walked, and
  // only the item names of those fields are followed.
  const size_t n = model.FClasses.size();
  const TClassTree& tree = facts.FTree;
  std::vector<bool> walk(n, false);
  TNameTable<bool> wanted(facts.FMemory);
  for (size_t c = 0; c < n; ++c) {
    const int32_t parent = parentOf(c);
    for (const size_t f : model.FieldsOf(c)) {
      if (!model.FFields[f].Redeclared()) continue;
      if (parent >= 0) {
        wanted.Add(ItemName(model.NameOf(f)), model.FFieldSites[f].FItemHash, true);
        if (overrides(f)) walk[tree.FRoot[c]] = true;
      } else if (overrides(f) && !facts.FClasses[c].FUnresolvedParent) {
        wrong.push_back({static_cast<uint32_t>(f), {}});
      }
    }
  }
  if (wanted.Size() > 0) {
    // The declarations on the path from the root, each with the one it
    // hides; for each wanted item name (by its entry in `wanted`), the
    // nearest, -1 for none.
    struct TDeclaration {
      uint32_t FItem;
      int32_t FPrevious;
      uint32_t FField;
      uint32_t FClass;
    };
    std::vector<TDeclaration> path;
    std::vector<int32_t> top(wanted.Size(), -1);
    std::vector<uint32_t> pathAt(n, 0);  // the declarations before each class's own

    auto enter = [&](uint32_t c) {
      pathAt[c] = static_cast<uint32_t>(path.size());
      for (const size_t f : model.FieldsOf(c)) {
        const uint32_t entry =
            wanted.Find(ItemName(model.NameOf(f)), model.FFieldSites[f].FItemHash);
        if (entry == wanted.kNone) continue;
        int32_t& nearest = top[entry];
        if (overrides(f) && parentOf(c) >= 0) {
          if (nearest < 0) {
            wrong.push_back({static_cast<uint32_t>(f), {}});
          } else if (const TDeclaration& declared = path[nearest];
                     !SameType(model.FFields[declared.FField].TypeName(),
                               model.FFields[f].TypeName())) {
            wrong.push_back({static_cast<uint32_t>(f),
                             {static_cast<int32_t>(declared.FField),
                              static_cast<int32_t>(declared.FClass)}});
          }
        }
        path.push_back({entry, nearest, static_cast<uint32_t>(f), c});
        nearest = static_cast<int32_t>(path.size() - 1);
      }
    };
    auto leave = [&](uint32_t c) {
      while (path.size() > pathAt[c]) {
        top[path.back().FItem] = path.back().FPrevious;
        path.pop_back();
      }
    };
    for (uint32_t root = 0; root < n; ++root)
      if (parentOf(root) < 0 && walk[root]) tree.Walk(root, enter, leave);
  }
  if (wrong.empty()) return;
  // In field order: each field is found once, so a place per field sorts
  // them in one sweep.
  std::vector<int32_t> at(model.FFields.size(), -1);
  for (size_t k = 0; k < wrong.size(); ++k) at[wrong[k].first] = static_cast<int32_t>(k);
  size_t c = 0;
  for (size_t f = 0; f < at.size(); ++f) {
    if (at[f] < 0) continue;
    while (c + 1 < n && model.FClasses[c + 1].FFirstField <= f) ++c;
    const TVerdict& verdict = wrong[at[f]].second;
    const size_t line = model.FFieldSites[f].FLine;
    if (verdict.FDeclared < 0) {
      out.Add(TDiag::OverrideNoAncestor, line, {model.NameOf(f), model.ClassName(c)});
    } else {
      out.Add(TDiag::OverrideType, line,
              {model.NameOf(f), TrimBlanks(model.FFields[f].TypeName()),
               TrimBlanks(model.FFields[verdict.FDeclared].TypeName()),
               model.ClassName(verdict.FOwner)});
    }
  }
}

// The INI read and write methods reach every persisted field through the
// INI-persisting class: "Inherited SetSelfxxx" needs an ancestor with that
// field, and the field's name must mean the same field there.
void CheckIniReach(const TDefinitions& model, TFacts& facts, TDiagnostics& out) {
  if (facts.FIniClass < 0) return;
  const size_t ini = static_cast<size_t>(facts.FIniClass);
  const TClassTree& tree = facts.FTree;
  // A parent that is not in the file has been reported; what it would
  // reach is unknown.
  if (tree.FIniChainOpen) return;
  const std::vector<bool>& ancestor = tree.FOnIniChain;
  size_t chainFields = 0;
  for (const uint32_t c : tree.FIniChain) chainFields += model.FieldsOf(c).size();
  // Those fields, the nearest to the INI class first.
  std::pmr::vector<uint32_t> chain(facts.FMemory);
  chain.reserve(chainFields);
  for (const uint32_t c : tree.FIniChain)
    for (const size_t f : model.FieldsOf(c)) chain.push_back(static_cast<uint32_t>(f));
  const size_t iniFields = model.FieldsOf(ini).size();
  // Those fields by item name: the nearest of each item, and the nearest
  // outside the INI class itself (the setters the read calls; kNone when
  // only the INI class has one).  A name is its first letter and its item,
  // so the nearest field of a name is the nearest of its item when their
  // first letters agree; the names whose nearest is another field of the
  // item are kept apart (few, in most files).
  constexpr uint32_t kNone = UINT32_MAX;
  struct TNearest {
    uint32_t FField;
    uint32_t FSetter;
    char FFirstLetter;  // of FField's name, in lower case
  };
  TNameTable<TNearest> items(facts.FMemory);
  TNameTable<uint32_t> otherNames(facts.FMemory);
  items.Reserve(chain.size());
  for (size_t k = 0; k < chain.size(); ++k) {
    if (k + kPrefetchAhead < chain.size())
      items.Prefetch(model.FFieldSites[chain[k + kPrefetchAhead]].FItemHash);
    const uint32_t field = chain[k];
    const std::string_view name = model.NameOf(field);
    const uint32_t setter = k >= iniFields ? field : kNone;
    const char first = name.empty() ? '\0' : Lower(name[0]);
    const auto [entry, added] =
        items.Add(ItemName(name), model.FFieldSites[field].FItemHash, {field, setter, first});
    if (added) continue;
    TNearest& nearest = items.At(entry);
    if (nearest.FSetter == kNone) nearest.FSetter = setter;
    if (!name.empty() && first != nearest.FFirstLetter) otherNames.Add(name, field);
  }
  // A field is reached when the INI class's ancestors have a per-class
  // setter for its item, and its name means a field there, both of its type
  // (so a class that is no ancestor may still be reached, through another).
  const size_t above = model.FClasses[ini].FFirstField;  // the fields above the INI class
  for (size_t c = 0; c < ini; ++c) {
    for (const size_t f : model.FieldsOf(c)) {
      if (f + kPrefetchAhead < above)
        items.Prefetch(model.FFieldSites[f + kPrefetchAhead].FItemHash);
      const TFielder& field = model.FFields[f];
      if (field.NotPersisted() || facts.FDuplicate[f]) continue;
      const std::string_view name = model.NameOf(f);
      if (!IsIdentifier(name) || !IsIdentifier(ItemName(name))) continue;  // reported
      const TNearest* nearest = items.Value(ItemName(name), model.FFieldSites[f].FItemHash);
      const uint32_t item = nearest ? nearest->FSetter : kNone;
      uint32_t seen = kNone;
      if (nearest && nearest->FFirstLetter == Lower(name[0]))
        seen = nearest->FField;
      else if (const uint32_t* other = nearest ? otherNames.Value(name) : nullptr)
        seen = *other;
      // The read passes the field's type to the setter of that item; the
      // write passes the field of that name as the field's type.
      if (item != kNone && seen != kNone &&
          Assignable(field.TypeName(), model.FFields[item].TypeName()) &&
          Assignable(model.FFields[seen].TypeName(), field.TypeName()))
        continue;
      const std::string_view iniName = model.ClassName(ini);
      const size_t line = model.FFieldSites[f].FLine;
      if (!ancestor[c]) {
        out.Add(TDiag::IniNotDescendant, line, {model.ClassName(c), iniName});
        break;  // one warning for the class
      }
      out.Add(TDiag::IniOtherType, line, {name, iniName});
    }
  }
}

}  // namespace morvane
