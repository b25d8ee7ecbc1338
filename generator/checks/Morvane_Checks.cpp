#include "Morvane_Checks.h"

#include <cassert>
#include <iterator>

#include "Morvane_CompanionTypes.h"
#include "Morvane_ConstExpr.h"
#include "Morvane_Fielder.h"
#include "Morvane_Typer.h"
#include "Morvane_GeneratedNames.h"

namespace morvane {

namespace {

// In this order; each pass reads the facts of those before it.
struct TPass {
  TCheckPass FWhole = nullptr;
  TFieldCheckMaker FPerField = nullptr;
};
constexpr TPass kPasses[] = {
    {WorkOutFacts},                // parents, class names and variables, the INI class
    {CheckLineShapes},             // header lines that are no class header
    {CheckClasses},                // class names, parents, variables
    {nullptr, FieldNameCheck},     // field names and their methods; gives the duplicates,
                                   // and the fields that CheckHiddenNames looks at
    {nullptr, TypeAndValueCheck},  // type words and initial values
    {CheckParentsBelow},           // parents declared further down, or nowhere
    {CheckOverrides},              // "override" and the ancestors' fields
    {CheckIniReach},               // the fields the INI class saves
    {CheckAccessorReach},          // what Inherited Get/SetSelf and the INI write's names find
    {CheckHiddenNames},            // names the unit's code uses
};

}  // namespace

const TCompanionTypes& TDefinitions::CompanionTypes() const {
  if (!FCompanionTypes) FCompanionTypes = std::make_shared<const TCompanionTypes>(*this);
  return *FCompanionTypes;
}

std::string_view TDefinitions::NameOf(size_t f) const { return TrimBlanks(FFields[f].Name()); }

std::string_view TDefinitions::ClassName(size_t c) const {
  return TrimBlanks(FTypers[c]->GetClassName());
}

std::string_view TDefinitions::ParentName(size_t c) const {
  std::string_view parent = WrittenParent(c);
  parent = TrimBlanks(parent.substr(0, parent.find(',')));
  if (const size_t dot = parent.find('.'); dot != std::string_view::npos) {
    const std::string_view unit = TrimBlanks(parent.substr(0, dot));
    const TUnitName* used = FindUnitName(unit);
    if (used && used->FKind == TUnitNameKind::Other &&
        (!used->FShippedOnly || IsShippedUnit(FUseUnit)))
      return TrimBlanks(parent.substr(dot + 1));
  }
  return parent;
}

std::string_view TDefinitions::WrittenParent(size_t c) const {
  return FTypers[c]->GetParentName();
}

int32_t TFacts::ClassNamed(std::string_view name) const {
  const uint32_t entry = FGlobalNames.Find(name);
  return entry == FGlobalNames.kNone ? -1 : FGlobalNames.At(entry).FClass;
}

void CheckDefinitions(const TDefinitions& model, TDiagnostics& out) {
  std::pmr::monotonic_buffer_resource memory;
  TFacts facts(&memory);
  const size_t count = std::size(kPasses);
  for (size_t p = 0; p < count;) {
    if (kPasses[p].FWhole) {
      kPasses[p++].FWhole(model, facts, out);
      continue;
    }
    // The field checks from here on: one walk.
    std::vector<std::unique_ptr<TFieldCheck>> checks;
    for (; p < count && kPasses[p].FPerField; ++p)
      checks.push_back(kPasses[p].FPerField(model, facts, out));
    for (size_t c = 0; c < model.FClasses.size(); ++c) {
      for (const auto& check : checks) check->Class(c);
      for (const size_t f : model.FieldsOf(c)) {
        const std::string_view name = model.NameOf(f);
        for (const auto& check : checks) check->Field(f, name);
      }
    }
  }
}

namespace {

// The children of each class (counted, then placed in file order), the
// root of each tree, and the INI class's line of ancestors.
void IndexClassTree(TFacts& facts) {
  const size_t n = facts.FClasses.size();
  TClassTree& tree = facts.FTree;
  auto parentOf = [&](size_t c) { return facts.FClasses[c].FParentIndex; };
  tree.FChildStart.assign(n + 1, 0);
  tree.FChildren.resize(n);
  tree.FRoot.resize(n);
  for (size_t c = 0; c < n; ++c) {
    const int32_t parent = parentOf(c);
    if (parent >= 0) ++tree.FChildStart[parent + 1];
    tree.FRoot[c] = parent < 0 ? static_cast<uint32_t>(c) : tree.FRoot[parent];
  }
  for (size_t c = 0; c < n; ++c) tree.FChildStart[c + 1] += tree.FChildStart[c];
  std::vector<uint32_t> fill(tree.FChildStart.begin(), tree.FChildStart.end() - 1);
  for (size_t c = 0; c < n; ++c)
    if (parentOf(c) >= 0) tree.FChildren[fill[parentOf(c)]++] = static_cast<uint32_t>(c);
  tree.FOnIniChain.assign(n, false);
  for (int32_t c = facts.FIniClass; c >= 0; c = parentOf(c)) {
    tree.FIniChain.push_back(static_cast<uint32_t>(c));
    tree.FOnIniChain[c] = true;
    if (facts.FClasses[c].FUnresolvedParent) tree.FIniChainOpen = true;
  }
}

}  // namespace

// Parents are found among the classes above, in file order, as the
// compiler finds them; so are the clashes of class names and variables.
void WorkOutFacts(const TDefinitions& model, TFacts& facts, TDiagnostics&) {
  const size_t n = model.FClasses.size();
  facts.FClasses.resize(n);
  facts.FDuplicate.assign(model.FFields.size(), false);
  facts.FGlobalNames.Reserve(2 * n);
  // The hashes of the class names and their variables, first, so that the
  // table's slots can be asked for ahead.
  std::pmr::vector<uint32_t> hashes(2 * n, facts.FMemory);
  for (size_t c = 0; c < n; ++c) {
    const std::string_view name = model.ClassName(c);
    hashes[2 * c] = NameHash(name);
    hashes[2 * c + 1] = NameHash(ClassVariableName(name));
  }
  for (size_t c = 0; c < n; ++c) {
    if (const size_t ahead = 2 * (c + kPrefetchAhead); ahead < hashes.size()) {
      facts.FGlobalNames.Prefetch(hashes[ahead]);
      facts.FGlobalNames.Prefetch(hashes[ahead + 1]);
    }
    const TClassSite& site = model.FClasses[c];
    TFacts::TClass& info = facts.FClasses[c];
    const std::string_view parent = model.ParentName(c);
    // A header line with a message of its own: its class's name is not
    // reported again.
    info.FHeaderReported = site.FLine > 0 && HeaderShapeOf(site.FHeader) != THeaderShape::Header;
    if (site.FIsIni && facts.FIniClass < 0) facts.FIniClass = static_cast<int32_t>(c);
    if (!parent.empty() && IsIdentifier(parent)) {
      if (const int32_t found = facts.ClassNamed(parent); found >= 0) {
        assert(found < static_cast<int32_t>(c));  // so every walk up the parents ends
        info.FParentIndex = found;
        info.FFieldedAncestor =
            model.FClasses[found].FWithFields || facts.FClasses[found].FFieldedAncestor;
      } else if (!IsKnownParent(parent, model.FUseUnit)) {
        info.FUnresolvedParent = true;
      }
    }
    const std::string_view name = model.ClassName(c);
    if (info.FHeaderReported || !IsIdentifier(name) || IsReservedWord(name)) continue;
    const int32_t index = static_cast<int32_t>(c);
    using TName = TFacts::TClass::TName;
    TFacts::TGlobalName& named =
        facts.FGlobalNames.At(facts.FGlobalNames.Add(name, hashes[2 * c], {}).first);
    if (named.FClass >= 0) {
      info.FNameFate = TName::Twice;
      info.FOther = named.FClass;
      continue;
    }
    named.FClass = index;
    if (named.FVar >= 0) {
      info.FNameFate = TName::IsVariable;
      info.FOther = named.FVar;
      continue;
    }
    // Its variable's name, kept with the model for the table of names.
    const std::string variable = ClassVariableName(name);
    if (IsReservedWord(variable)) {
      info.FNameFate = TName::VariableReserved;
      continue;
    }
    char* kept = static_cast<char*>(facts.FMemory->allocate(variable.size(), 1));
    variable.copy(kept, variable.size());
    TFacts::TGlobalName& varNamed = facts.FGlobalNames.At(
        facts.FGlobalNames.Add(std::string_view(kept, variable.size()), hashes[2 * c + 1], {})
            .first);
    if (varNamed.FClass >= 0) {
      info.FNameFate = TName::VariableIsClass;
      info.FOther = varNamed.FClass;
    } else if (varNamed.FVar >= 0) {
      info.FNameFate = TName::VariableTwice;
      info.FOther = varNamed.FVar;
    } else {
      varNamed.FVar = index;
      info.FNameFate = TName::Named;
    }
  }
  IndexClassTree(facts);
}

}  // namespace morvane
