// Field names, the parameter and accessor names they make, and the methods
// of their class those may clash with.  Gives the duplicates: the fields
// reported here as standing for another of their class, which the passes
// after this one leave alone; and, of the others, those named like a name
// that the unit's code uses, which CheckHiddenNames looks at.
#include "Morvane_Checks.h"
#include "Morvane_Fielder.h"
#include "Morvane_GeneratedNames.h"
#include "Morvane_ini.h"

namespace morvane {

namespace {

// The fields of one class so far, and what each has claimed.
class TClassFields : public TFieldCheck {
 public:
  TClassFields(const TDefinitions& model, TFacts& facts, TDiagnostics& out)
      : FModel(model),
        FFacts(facts),
        FOut(out),
        FParts(NamePartsInForce()),
        FSetSelf(SelfSetterPrefix(FParts)),
        FSetAllSelf(AllSetterTail(FParts)),
        FKnownNames(FParts) {}

  void Class(size_t c) override {
    FClass = c;
    FIsIni = FModel.FClasses[c].FIsIni;
    FItems.Clear();
    FSelfItems.Clear();
    FAccessorNamed.Clear();
    FSetterItems.Clear();
  }
  void Field(size_t f, std::string_view name) override {
    // What the name is among the names it may clash with, looked up once.
    const TKnownNames::TFound& known = FKnownNames.Find(name);
    if (Duplicate(f, name, known))
      FFacts.FDuplicate[f] = true;
    else if (known.FTruth || known.FIniCode || known.FIniMethod)
      FFacts.FNamedLikeUsed.push_back(static_cast<uint32_t>(f));
  }

 private:
  // Field `f` of the current class (`known`: what its name is among the
  // names it may clash with): true when it stands for another.
  bool Duplicate(size_t f, std::string_view name, const TKnownNames::TFound& known);

  struct TFieldAt {
    size_t FLine;
    std::string_view FName;
  };
  bool MethodNames(size_t line, std::string_view name, std::string_view item,
                   const TKnownNames::TFound& known);
  // A view of `text` that outlives the report.
  std::string_view Kept(const std::string& text) { return FOut.Keep(text); }

  const TDefinitions& FModel;
  TFacts& FFacts;
  TDiagnostics& FOut;
  const TNameParts FParts;
  const std::string FSetSelf;     // "Set" + cSelf
  const std::string FSetAllSelf;  // cAll + cSelf, the all-fields setter's tail
  // The reserved words, the methods of every class and of the INI class,
  // the names the unit's code uses.
  const TKnownNames FKnownNames;
  size_t FClass = 0;
  bool FIsIni = false;  // the current class is the INI-persisting one
  // Of the current class: item names (parameters) with their fields, and
  // the items that start with cSelf, less that prefix.
  TNameTable<TFieldAt> FItems{FFacts.FMemory};
  TNameTable<size_t> FSelfItems{FFacts.FMemory};
  // Fields named like accessors ("Set..." or "Get..."), by the rest of
  // their names.
  TNameTable<TFieldAt> FAccessorNamed{FFacts.FMemory};
  // Fields whose item is "Set" + cSelf + something, by that something: the
  // all-fields setter calls the per-field setters, which such a parameter
  // would hide.
  TNameTable<TFieldAt> FSetterItems{FFacts.FMemory};
};

bool TClassFields::Duplicate(size_t f, std::string_view name, const TKnownNames::TFound& known) {
  const TFieldSite& site = FModel.FFieldSites[f];
  const size_t line = site.FLine;
  const std::string_view item = ItemName(name);
  // The automatic fields' names come from the settings, checked there.
  if (site.FAutomatic && (!IsIdentifier(name) || known.FReservedInClass || !IsIdentifier(item) ||
                          IsReservedAsParameter(item)))
    return false;
  if (name.empty()) {
    FOut.Add(TDiag::FieldNoName, line);
    return false;
  }
  if (!IsIdentifier(name)) {
    FOut.Add(TDiag::FieldNotIdentifier, line, {name});
    return false;
  }
  if (known.FReservedInClass) {
    FOut.Add(TDiag::FieldReserved, line, {name});
    return false;
  }
  if (item.empty()) {
    FOut.Add(TDiag::EmptyParameter, line, {name});
    return false;
  }
  // The name is an identifier, so the rest of the item is letters and
  // digits: it is one when it starts with a letter.
  if (!IsLetter(item[0])) {
    FOut.Add(TDiag::ParameterNotIdentifier, line, {name, item});
    return false;
  }
  if (FKnownNames.Find(item).FReservedAsParameter) {
    FOut.Add(TDiag::ParameterReserved, line, {name, item});
    return false;
  }
  // Its accessors are named Set/Get + cSelf + item.
  if (const size_t longest = std::max(name.size(), FSetSelf.size() + item.size());
      longest > kLongestName) {
    FOut.Add(TDiag::FieldTooLong, line,
             {name.substr(0, kShownOfLongName), longest, FOut.Keep(cSelf), kLongestName});
    return false;
  }
  if (auto [entry, added] = FItems.Add(item, site.FItemHash, {line, name}); !added) {
    const TFieldAt& at = FItems.At(entry);
    if (SameName(at.FName, name))
      FOut.Add(TDiag::FieldTwice, line, {name, FModel.ClassName(FClass), at.FLine});
    else
      FOut.Add(TDiag::ParameterTwice, line, {name, item, at.FLine});
    return true;
  }
  // "Set" + cSelf + item of one field against "Set" + item of another.
  const std::string_view self = cSelf;
  const bool afterSelf = !self.empty() && StartsWithName(item, self);
  if (afterSelf) {
    const std::string_view rest = item.substr(self.size());
    if (const TFieldAt* other = FItems.Value(rest); other && other->FLine != line) {
      FOut.Add(TDiag::AccessorsTwice, line, {name, "", item, other->FLine});
      return true;
    }
    FSelfItems.Add(rest, line);
  }
  if (const size_t* other = self.empty() ? nullptr : FSelfItems.Value(item);
      other && *other != line) {
    FOut.Add(TDiag::AccessorsTwice, line, {name, FOut.Keep(cSelf), item, *other});
    return true;
  }
  if (MethodNames(line, name, item, known)) return true;
  const std::string_view setAll = FSetAllSelf;
  if (SameName(item, setAll) || (afterSelf && SameName(item.substr(self.size()), setAll)) ||
      (self.size() + item.size() == setAll.size() && StartsWithName(setAll, self) &&
       SameName(setAll.substr(self.size()), item))) {
    FOut.Add(TDiag::FieldIsSetAll, line, {name, FOut.Keep(cAll), FOut.Keep(cSelf)});
    return true;
  }
  return false;
}

// A field named like a method of its class; the name is an identifier
// whose item is one too.
bool TClassFields::MethodNames(size_t line, std::string_view name, std::string_view item,
                               const TKnownNames::TFound& known) {
  const TMethodName* method = known.FClassMethod;
  if (!method && FIsIni) method = known.FIniMethod;
  if (method) {
    FOut.Add(TDiag::FieldIsMethod, line, {name, Kept(method->FName)});
    return true;
  }
  // "Setx" or "GetSelfx" beside a field of item "x", in either order.
  const std::string_view self = cSelf;
  if (StartsWithName(name, kSetPrefix) || StartsWithName(name, kGetPrefix)) {
    const std::string_view rest = name.substr(kSetPrefix.size());  // Set or Get
    const TFieldAt* other = FItems.Value(rest);
    if (!other && StartsWithName(rest, self)) other = FItems.Value(rest.substr(self.size()));
    if (other && other->FLine != line) {
      FOut.Add(TDiag::FieldIsAccessorOf, line, {name, other->FName, other->FLine});
      return true;
    }
    FAccessorNamed.Add(rest, {line, name});
  }
  // A parameter "SetSelfx" beside a field of item "x", in either order.
  if (StartsWithName(item, FSetSelf)) {
    const std::string_view rest = item.substr(FSetSelf.size());
    if (const TFieldAt* other = FItems.Value(rest); other && other->FLine != line) {
      FOut.Add(TDiag::ParameterIsAccessorOf, line, {name, item, other->FName, other->FLine});
      return true;
    }
    FSetterItems.Add(rest, {line, name});
  }
  if (FSetterItems.Size() > 0) {
    if (const TFieldAt* other = FSetterItems.Value(item); other && other->FLine != line) {
      FOut.Add(TDiag::AccessorIsParameter, line, {name, FOut.Keep(cSelf), item, other->FLine});
      return true;
    }
  }
  if (FAccessorNamed.Size() == 0) return false;
  const TFieldAt* other = FAccessorNamed.Value(item);
  if (!other) other = FAccessorNamed.Value(std::string(self) + std::string(item));
  if (other && other->FLine != line) {
    FOut.Add(TDiag::AccessorIsField, line, {name, other->FName, other->FLine});
    return true;
  }
  return false;
}

}  // namespace

std::unique_ptr<TFieldCheck> FieldNameCheck(const TDefinitions& model, TFacts& facts,
                                            TDiagnostics& out) {
  return std::make_unique<TClassFields>(model, facts, out);
}

}  // namespace morvane
