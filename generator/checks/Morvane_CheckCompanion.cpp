// The companion file against the unit: the faults of its own text, and its
// names against the unit's (reported at the companion file's lines).
#include <algorithm>
#include <deque>
#include <string>

#include "Morvane_Checks.h"
#include "Morvane_CompanionTypes.h"
#include "Morvane_Fielder.h"
#include "Morvane_GeneratedNames.h"
#include "Morvane_ini.h"

namespace morvane {

namespace {

// Is the companion's type `n` another name of the type word it is named
// like ("Integer = LongInt;")?
bool SameTypeNamed(const TCompanionName& n) {
  const std::string_view def = TrimBlanks(n.ValueText());
  return IsIdentifier(def) && SameType(def, n.FName);
}

}  // namespace

void CheckCompanion(const TDefinitions& model, std::span<const TFinding> faults,
                    std::span<const TFinding> declarationFaults, TDiagnostics& out) {
  // What the checks cannot judge, and what breaks the unit whatever the
  // directives say.
  for (const TFinding& fault : faults) out.Add(fault);
  // (With compiler directives, what the compiler reads is not what the
  // scan read: nothing more is said.)
  if (model.FCompanionDirectives) return;
  for (const TFinding& fault : declarationFaults) out.Add(fault);
  if (model.FCompanion.empty()) return;
  // Its declarations as the compiler reads them, one after another.
  const TCompanionTypes& types = model.CompanionTypes();
  for (const TFinding& fault : types.Faults()) out.Add(fault);
  // The unit's classes and their variables, declared in the same scope.
  TNameTable<int32_t> classes, vars;
  std::deque<std::string> varNames;
  for (size_t c = 0; c < model.FClasses.size(); ++c) {
    const std::string_view name = model.ClassName(c);
    if (name.empty()) continue;
    classes.Add(name, static_cast<int32_t>(c));
    varNames.push_back(ClassVariableName(name));
    vars.Add(varNames.back(), static_cast<int32_t>(c));
  }
  const bool anyBoolean = std::any_of(model.FFields.begin(), model.FFields.end(),
                                      [](const TFielder& f) { return f.Kind() == TTypeKind::Boolean; });
  const bool withIni = std::any_of(model.FClasses.begin(), model.FClasses.end(),
                                   [](const TClassSite& c) { return c.FIsIni; });
  for (const TCompanionName& n : model.FCompanion) {
    if (const int32_t* c = classes.Value(n.FName)) {
      out.Add(TDiag::CompanionIsClass, n.FLine,
              {n.FName, model.ClassName(static_cast<size_t>(*c)), model.FClasses[*c].FLine});
      continue;
    }
    if (const int32_t* c = vars.Value(n.FName)) {
      out.Add(TDiag::CompanionIsVariable, n.FLine,
              {n.FName, model.ClassName(static_cast<size_t>(*c)), model.FClasses[*c].FLine});
      continue;
    }
    // Names that the generated code uses after the companion file: the
    // type words of its fields (in the method headers: a type of that name
    // that is another name of the same type, "Integer = LongInt;", keeps
    // them the same; "TDateTime = Double;" does not), True and False, the
    // INI code's routines and class (a routine of that name may be the same
    // routine).
    const bool notType = n.FKind != TCompanionName::Type;
    const bool notRoutine = n.FKind != TCompanionName::Routine;
    bool hides = IsTruthName(n.FName) && anyBoolean;
    if (!hides && (notType || !SameTypeNamed(n)) && KindOfType(n.FName) != TTypeKind::Unknown)
      hides = std::any_of(model.FFields.begin(), model.FFields.end(), [&](const TFielder& f) {
        return SameName(TrimBlanks(f.TypeName()), n.FName);
      });
    if (!hides && withIni && notType && notRoutine && IsIniCodeName(n.FName) &&
        !SameName(n.FName, kIniFileVariable))
      hides = true;
    if (hides) out.Add(TDiag::CompanionHides, n.FLine, {n.FName});
  }
}

}  // namespace morvane
