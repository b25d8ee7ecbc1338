// Classes and fields named like a name that the unit's code uses (a type
// word, True, a routine of the INI code), where the code would find them
// instead.
#include <algorithm>

#include "Morvane_Checks.h"
#include "Morvane_Fielder.h"
#include "Morvane_GeneratedNames.h"
#include "Morvane_ini.h"

namespace morvane {

void CheckHiddenNames(const TDefinitions& model, TFacts& facts, TDiagnostics& out) {
  const size_t n = model.FClasses.size();
  const bool anyBoolean = std::any_of(model.FFields.begin(), model.FFields.end(),
                                      [](const TFielder& f) { return f.Kind() == TTypeKind::Boolean; });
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
  // A class hides the name everywhere in the unit.
  for (size_t c = 0; c < n; ++c) {
    const std::string_view name = facts.FClasses[c].FName;
    // (The INI methods' local variable IniFile hides a class of that name.)
    if ((KindOfType(name) != TTypeKind::Unknown && usedAsType(name)) ||
        (IsTruthName(name) && anyBoolean) ||
        (IsIniCodeName(name) && !SameName(name, kIniFileVariable) && facts.FIniClass >= 0))
      out.Add(TDiag::ClassHides, model.FClasses[c].FLine, {name});
  }
  // A field hides it in the methods of its class and of the classes below:
  // True or False where a boolean field is set there, the INI code's names
  // in the INI class and its ancestors.  Parents come above their
  // children, so one pass upwards tells what lies below each class.
  auto namedLikeUsed = [&](std::string_view name) {
    return IsTruthName(name) || IsIniCodeName(name) || SameName(name, cIniRead) ||
           SameName(name, cIniWrite);
  };
  std::vector<bool> booleanBelow, iniChain;
  for (size_t c = 0; c < n; ++c) {
    for (const size_t f : model.FieldsOf(c)) {
      const std::string_view name = model.NameOf(f);
      if (facts.FDuplicate[f] || !namedLikeUsed(name)) continue;
      if (booleanBelow.empty()) {
        booleanBelow.assign(n, false);
        iniChain.assign(n, false);
        for (size_t k = n; k-- > 0;) {
          for (const size_t g : model.FieldsOf(k))
            if (model.FFields[g].Kind() == TTypeKind::Boolean) booleanBelow[k] = true;
          const int32_t parent = facts.FClasses[k].FParentIndex;
          if (booleanBelow[k] && parent >= 0 && static_cast<size_t>(parent) < k)
            booleanBelow[parent] = true;
        }
        for (int32_t k = facts.FIniClass; k >= 0; k = facts.FClasses[k].FParentIndex) {
          if (iniChain[k]) break;
          iniChain[k] = true;
        }
      }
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
}

}  // namespace morvane
