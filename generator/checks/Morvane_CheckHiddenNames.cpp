// Classes and fields named like a name that the unit's code uses (a type
// word, True, a routine of the INI code), where the code would find them
// instead.
#include <algorithm>
#include <optional>

#include "Morvane_Checks.h"
#include "Morvane_Fielder.h"
#include "Morvane_GeneratedNames.h"
#include "Morvane_ini.h"

namespace morvane {

void CheckHiddenNames(const TDefinitions& model, TFacts& facts, TDiagnostics& out) {
  const size_t n = model.FClasses.size();
  // The type words the fields use, made once when a class is named like one.
  TNameTable<bool> typeWords(facts.FMemory);
  bool typeWordsMade = false;
  auto usedAsType = [&](std::string_view name) {
    if (!typeWordsMade) {
      for (const TFielder& field : model.FFields) typeWords.Add(TrimBlanks(field.TypeName()), true);
      typeWordsMade = true;
    }
    return typeWords.Value(name) != nullptr;
  };
  // Whether any field is boolean, worked out when a class is named True or
  // False.
  std::optional<bool> anyBoolean;
  auto anyBooleanField = [&] {
    if (!anyBoolean)
      anyBoolean =
          std::any_of(model.FFields.begin(), model.FFields.end(),
                      [](const TFielder& field) { return field.Kind() == TTypeKind::Boolean; });
    return *anyBoolean;
  };
  // A class hides the name everywhere in the unit.
  for (size_t c = 0; c < n; ++c) {
    const std::string_view name = model.ClassName(c);
    // (The INI methods' local variable IniFile hides a class of that name.)
    if ((KindOfType(name) != TTypeKind::Unknown && usedAsType(name)) ||
        (IsTruthName(name) && anyBooleanField()) ||
        (IsIniCodeName(name) && !SameName(name, kIniFileVariable) && facts.FIniClass >= 0))
      out.Add(TDiag::ClassHides, model.FClasses[c].FLine, {name});
  }
  if (facts.FNamedLikeUsed.empty()) return;
  // A field hides it in the methods of its class and of the classes below:
  // True or False where a boolean field is set there, the INI code's names
  // in the INI class and its ancestors.  Parents come above their
  // children, so one pass upwards tells what lies below each class.
  std::vector<bool> booleanBelow(n, false);
  const std::vector<bool>& iniChain = facts.FTree.FOnIniChain;
  for (size_t k = n; k-- > 0;) {
    for (const size_t g : model.FieldsOf(k))
      if (model.FFields[g].Kind() == TTypeKind::Boolean) booleanBelow[k] = true;
    const int32_t parent = facts.FClasses[k].FParentIndex;
    if (booleanBelow[k] && parent >= 0) booleanBelow[parent] = true;
  }
  size_t c = 0;
  for (const size_t f : facts.FNamedLikeUsed) {
    while (c + 1 < n && model.FClasses[c + 1].FFirstField <= f) ++c;
    const std::string_view name = model.NameOf(f);
    // (In the INI class itself, the local variable IniFile hides a field
    // of that name.)
    const bool ancestorOfIni = iniChain[c] && static_cast<int32_t>(c) != facts.FIniClass;
    if ((IsTruthName(name) && booleanBelow[c]) ||
        (iniChain[c] && IsIniCodeName(name) &&
         (ancestorOfIni || !SameName(name, kIniFileVariable))) ||
        (ancestorOfIni && (SameName(name, cIniRead) || SameName(name, cIniWrite))))
      out.Add(TDiag::FieldHides, model.FFieldSites[f].FLine, {name});
  }
}

}  // namespace morvane
