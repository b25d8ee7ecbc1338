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

// Each question below ("the nearest member of this name, from that class
// up") is answered from one index of the classes in question, built in one
// walk: along the INI class's line of ancestors for the INI read and write,
// and down the class tree (keeping, for each name asked about, the nearest
// declaration on the path from the root) for InitialSuper.  Every field is
// looked at a fixed number of times, whatever the shape of the tree.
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
  const TClassTree& tree = facts.FTree;
  constexpr uint32_t kNone = UINT32_MAX;
  // The INI write names each saved field ("...CheckWrite<Type>(..., Setx)"):
  // a field named like an accessor may find the accessor of a class between
  // it and the INI class first.  A getter is a function of its field's type;
  // a setter gives no value.
  if (facts.FIniClass >= 0) {
    const size_t ini = static_cast<size_t>(facts.FIniClass);
    // The saved fields named Set... or Get..., and for each the items whose
    // accessor it would find: the rest of its name, and that rest less
    // cSelf (SetSelf<item>).
    struct TAsked {
      uint32_t FField;
      uint32_t FName;  // entries in `names` and `items` (kNone for no `less`)
      uint32_t FRest;
      uint32_t FLess;
    };
    std::vector<TAsked> asked;
    // For each name asked about, the nearest class (by its place on the
    // chain) with a field of that name; for each item, the nearest class
    // with a field of that item and the first such field there.
    struct TNearest {
      uint32_t FDepth = kNone;
      uint32_t FField = kNone;
    };
    TNameTable<uint32_t> names(facts.FMemory);
    TNameTable<TNearest> items(facts.FMemory);
    for (const size_t f : accessorLike) {
      if (f >= model.FClasses[ini].FFirstField) break;
      if (facts.FDuplicate[f] || model.FFields[f].NotPersisted()) continue;
      const std::string_view name = model.NameOf(f);
      if (!StartsWithName(name, kSetPrefix) && !StartsWithName(name, kGetPrefix)) continue;
      const std::string_view rest = name.substr(kSetPrefix.size());
      const std::string_view less =
          !self.empty() && StartsWithName(rest, self) ? rest.substr(self.size()) : std::string_view{};
      asked.push_back({static_cast<uint32_t>(f), names.Add(name, kNone).first,
                       items.Add(rest, {}).first,
                       less.empty() ? kNone : items.Add(less, {}).first});
    }
    if (!asked.empty()) {
      for (uint32_t depth = 0; depth < tree.FIniChain.size(); ++depth) {
        for (const size_t k : model.FieldsOf(tree.FIniChain[depth])) {
          const std::string_view name = model.NameOf(k);
          if (uint32_t* nearest = names.Value(name); nearest && *nearest == kNone)
            *nearest = depth;
          if (TNearest* nearest = items.Value(ItemName(name), model.FFieldSites[k].FItemHash);
              nearest && nearest->FDepth == kNone)
            *nearest = {depth, static_cast<uint32_t>(k)};
        }
      }
      for (const TAsked& question : asked) {
        // The field itself, where a class has both, is found first.
        TNearest method = items.At(question.FRest);
        if (question.FLess != kNone) {
          const TNearest& other = items.At(question.FLess);
          if (other.FDepth < method.FDepth ||
              (other.FDepth == method.FDepth && other.FField < method.FField))
            method = other;
        }
        if (method.FDepth == kNone || method.FDepth >= names.At(question.FName)) continue;
        const size_t f = question.FField;
        const std::string_view name = model.NameOf(f);
        if (StartsWithName(name, kSetPrefix) ||
            !Assignable(model.FFields[method.FField].TypeName(), model.FFields[f].TypeName()))
          out.Add(TDiag::IniNameIsMethod, model.FFieldSites[f].FLine,
                  {name, model.ClassName(ini), model.ClassName(tree.FIniChain[method.FDepth]),
                   model.NameOf(method.FField)});
      }
    }
  }

  // The fields that could be found instead of an accessor, by the item
  // whose accessor they stand for: "Get" + x, "SetSelf" + x, and fields of
  // item cSelf + x (whose virtual setter is Set + cSelf + x); in field
  // order.
  enum TKind : uint8_t { GetField, SetField, SelfItem };
  struct TLike {
    uint32_t FField;
    uint32_t FItem;  // its entry in `likes`
    TKind FKind;
  };
  TNameTable<bool> likes(facts.FMemory);
  std::vector<TLike> likeFields;
  for (const size_t f : accessorLike) {
    if (facts.FDuplicate[f]) continue;
    const std::string_view name = model.NameOf(f);
    if (!IsIdentifier(name)) continue;
    auto add = [&](std::string_view key, TKind kind) {
      if (!key.empty())
        likeFields.push_back({static_cast<uint32_t>(f), likes.Add(key, true).first, kind});
    };
    if (StartsWithName(name, kGetPrefix)) add(name.substr(kGetPrefix.size()), GetField);
    if (StartsWithName(name, setSelf)) add(name.substr(setSelf.size()), SetField);
    if (!self.empty() && StartsWithName(ItemName(name), self))
      add(ItemName(name).substr(self.size()), SelfItem);
  }
  if (likes.Size() == 0) return;
  // What a class says of an item asked about: a like-named field of that
  // item (the first of the kinds that the call finds), or the accessor
  // itself (a field of that item, not a duplicate), or nothing.  The first
  // class from the caller's upwards that says anything gives the answer.
  auto fits = [](TKind kind, bool setter) {
    return setter ? kind == SetField || kind == SelfItem : kind == GetField;
  };
  constexpr uint32_t kAccessor = UINT32_MAX - 1;
  // The like fields of each class: likeFields[likeStart[c] .. likeStart[c + 1]).
  std::vector<uint32_t> likeStart(classes + 1, 0);
  for (size_t c = 0, k = 0; c < classes; ++c) {
    likeStart[c] = static_cast<uint32_t>(k);
    const size_t end = model.FClasses[c].FFirstField + model.FieldsOf(c).size();
    while (k < likeFields.size() && likeFields[k].FField < end) ++k;
    likeStart[c + 1] = static_cast<uint32_t>(k);
  }
  // Calls say(item, what) for what class c says of each item it speaks of
  // (the like field's place in likeFields, or kAccessor), once per item.
  std::vector<uint32_t> saidBy(likes.Size(), kNone);
  auto sayings = [&](size_t c, bool setter, auto&& say) {
    for (uint32_t l = likeStart[c]; l < likeStart[c + 1]; ++l) {
      const TLike& like = likeFields[l];
      if (!fits(like.FKind, setter) || saidBy[like.FItem] == c) continue;
      saidBy[like.FItem] = static_cast<uint32_t>(c);
      say(like.FItem, l);
    }
    for (const size_t k : model.FieldsOf(c)) {
      if (facts.FDuplicate[k]) continue;
      const uint32_t item = likes.Find(ItemName(model.NameOf(k)), model.FFieldSites[k].FItemHash);
      if (item == likes.kNone || saidBy[item] == c) continue;
      saidBy[item] = static_cast<uint32_t>(c);
      say(item, kAccessor);
    }
  };

  // InitialSuper of a redeclared field: "F := Inherited Get<item>", asked
  // from its class's parent up.  One walk down each tree that has such a
  // field, keeping for each item the nearest saying on the path from the
  // root (each with the one it hides); the fields of a class are asked on
  // entering it, before its own sayings.  Found in the walk's order,
  // reported in the file's.
  std::vector<bool> walk(classes, false);
  bool anyAsked = false;
  for (size_t c = 0; c < classes; ++c) {
    if (facts.FClasses[c].FParentIndex < 0) continue;
    for (const size_t f : model.FieldsOf(c)) {
      if (facts.FDuplicate[f] || !model.FFields[f].Redeclared()) continue;
      if (likes.Find(ItemName(model.NameOf(f)), model.FFieldSites[f].FItemHash) == likes.kNone)
        continue;
      walk[tree.FRoot[c]] = anyAsked = true;
    }
  }
  if (anyAsked) {
    struct TSaying {
      uint32_t FItem;
      uint32_t FWhat;
      uint32_t FHidden;  // the saying it hides (kNone for none)
    };
    std::vector<TSaying> path;
    std::vector<uint32_t> top(likes.Size(), kNone);  // the nearest saying of each item
    std::vector<uint32_t> pathAt(classes + 1, 0);    // the path's size on entering each class
    std::vector<uint32_t> found(model.FFields.size(), kNone);  // the like field each finds
    for (uint32_t root = 0; root < classes; ++root) {
      if (!walk[root]) continue;
      tree.Walk(
          root,
          [&](uint32_t c) {
            pathAt[c] = static_cast<uint32_t>(path.size());
            if (facts.FClasses[c].FParentIndex >= 0) {
              for (const size_t f : model.FieldsOf(c)) {
                if (facts.FDuplicate[f] || !model.FFields[f].Redeclared()) continue;
                const uint32_t item =
                    likes.Find(ItemName(model.NameOf(f)), model.FFieldSites[f].FItemHash);
                if (item == likes.kNone || top[item] == kNone) continue;
                if (const uint32_t what = path[top[item]].FWhat; what != kAccessor) found[f] = what;
              }
            }
            sayings(c, false, [&](uint32_t item, uint32_t what) {
              path.push_back({item, what, top[item]});
              top[item] = static_cast<uint32_t>(path.size() - 1);
            });
          },
          [&](uint32_t c) {
            while (path.size() > pathAt[c]) {
              top[path.back().FItem] = path.back().FHidden;
              path.pop_back();
            }
          });
    }
    for (size_t c = 0; c < classes; ++c) {
      for (const size_t f : model.FieldsOf(c)) {
        if (found[f] == kNone) continue;
        const size_t like = likeFields[found[f]].FField;
        out.Add(TDiag::InheritedGetFindsField, model.FFieldSites[like].FLine,
                {model.NameOf(like), ItemName(model.NameOf(f)), model.NameOf(f), model.ClassName(c),
                 model.FFieldSites[f].FLine});
      }
    }
  }

  // The INI read: "Inherited SetSelf<item>(...Read<Type>(...))" from the
  // INI class's parent upwards, for every field it saves; the nearest
  // saying of each item along that line, nearest class first.
  if (facts.FIniClass < 0) return;
  const size_t ini = static_cast<size_t>(facts.FIniClass);
  if (facts.FClasses[ini].FParentIndex < 0) return;
  std::vector<uint32_t> nearest(likes.Size(), kNone);
  std::fill(saidBy.begin(), saidBy.end(), kNone);
  for (size_t depth = 1; depth < tree.FIniChain.size(); ++depth)
    sayings(tree.FIniChain[depth], true, [&](uint32_t item, uint32_t what) {
      if (nearest[item] == kNone) nearest[item] = what;
    });
  const std::string_view setSelfKept = out.Keep(setSelf);
  for (size_t f = 0; f < model.FClasses[ini].FFirstField; ++f) {
    if (facts.FDuplicate[f] || model.FFields[f].NotPersisted()) continue;
    const std::string_view item = ItemName(model.NameOf(f));
    const uint32_t entry = likes.Find(item, model.FFieldSites[f].FItemHash);
    if (entry == likes.kNone || nearest[entry] == kNone || nearest[entry] == kAccessor) continue;
    const TLike& like = likeFields[nearest[entry]];
    const size_t line = model.FFieldSites[like.FField].FLine;
    if (like.FKind == SetField) {
      out.Add(TDiag::InheritedSetFindsField, line,
              {model.NameOf(like.FField), setSelfKept, item, cIniRead, model.ClassName(ini),
               model.NameOf(f), model.FFieldSites[f].FLine});
    } else if (!Assignable(model.FFields[f].TypeName(), model.FFields[like.FField].TypeName())) {
      out.Add(TDiag::InheritedSetOtherType, line,
              {model.NameOf(like.FField), ItemName(model.NameOf(like.FField)), setSelfKept, item,
               cIniRead, model.ClassName(ini), model.NameOf(f), model.FFieldSites[f].FLine});
    }
  }
}

}  // namespace morvane
