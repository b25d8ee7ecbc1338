/*
 * Builds the names that the generated unit adds from a set of name parts, and gathers them with
 * Pascal's reserved words into TKnownNames. The constructor lowers each name and merges repeats
 * into one TFound, so a name that is both reserved and a method carries both flags. A single set
 * built at the end maps a name to its entry's index. The unit predicates at the end decide which
 * parent classes and units the uses clause is taken to provide.
 */
#include "Morvane_GeneratedNames.h"

#include "Morvane_ConstExpr.h"

#include "Morvane_Pascal.h"
#include "Morvane_ini.h"

namespace morvane {

// The values follow TNameParts' order, so cTIniFileMine becomes FIniFileClass.
TNameParts NamePartsInForce() {
  return {cAll, cSelf, cInitial, cSuper, cIniRead, cIniWrite, cTIniFileMine};
}

// With an FSelf of X this gives "SetX".
std::string SelfSetterPrefix(const TNameParts& parts) {
  return std::string(kSetPrefix) + std::string(parts.FSelf);
}

std::string AllSetterTail(const TNameParts& parts) {
  return std::string(parts.FAll) + std::string(parts.FSelf);
}

std::string ClassVariableName(std::string_view className) {
  std::string name(kVariablePrefix);
  return name.append(ItemName(className));
}

// Where two entries come out with the same name (Initial+Self equals Initial when FSelf is empty),
// TKnownNames keeps only the first. So the order here decides which setting a clash is reported
// against. Create and Destroy have an empty key because no setting names them.
std::vector<TMethodName> ClassMethodNames(const TNameParts& parts) {
  const std::string initial(parts.FInitial);
  return {{initial + std::string(parts.FSelf), "cInitial", parts.FInitial},
          {initial + std::string(parts.FSuper), "cInitial", parts.FInitial},
          {initial, "cInitial", parts.FInitial},
          {std::string(kSetPrefix) + AllSetterTail(parts), "cAll", parts.FAll},
          {std::string(kConstructor), "", ""},
          {std::string(kDestructor), "", ""}};
}

std::vector<TMethodName> IniMethodNames(const TNameParts& parts) {
  return {{std::string(parts.FIniRead), "cIniRead", parts.FIniRead},
          {std::string(parts.FIniWrite), "cIniWrite", parts.FIniWrite}};
}

std::vector<std::string_view> IniCodeNames(std::string_view iniFileClass) {
  return {kIniFileVariable,         MORVANE_PARAM_STR,         MORVANE_CHANGE_FILE_EXT,
          MORVANE_EXPAND_FILE_NAME, MORVANE_EXTRACT_FILE_NAME, iniFileClass};
}

// Compares with the INI file class in force (cTIniFileMine), while IniCodeNames takes the class as
// an argument.
bool IsIniCodeName(std::string_view name) {
  for (std::string_view used :
       {kIniFileVariable, std::string_view(MORVANE_PARAM_STR),
        std::string_view(MORVANE_CHANGE_FILE_EXT), std::string_view(MORVANE_EXPAND_FILE_NAME),
        std::string_view(MORVANE_EXTRACT_FILE_NAME), std::string_view(cTIniFileMine)})
    if (SameName(name, used)) return true;
  return false;
}

bool IsTruthName(std::string_view name) {
  return SameName(name, "True") || SameName(name, "False");
}

TKnownNames::TKnownNames(const TNameParts& parts)
    : FClassMethods(ClassMethodNames(parts)), FIniMethods(IniMethodNames(parts)) {
  FLowered.reserve(kMost);  // views of these strings go into the set
  // Finds the entry of the lowered name by a linear search, or appends one, keeping FLowered and
  // FFound index for index. The returned reference is used only until the next call, since
  // emplace_back may move FFound.
  auto entry = [&](std::string_view name) -> TFound& {
    std::string lower(name);
    for (char& c : lower) c = Lower(c);
    for (size_t i = 0; i < FLowered.size(); ++i)
      if (FLowered[i] == lower) return FFound[i];
    FLowered.push_back(std::move(lower));
    return FFound.emplace_back();
  };
  for (std::string_view word : ReservedWords()) {
    TFound& found = entry(word);
    found.FReservedInClass = IsReservedInClass(word);
    found.FReservedAsParameter = IsReservedAsParameter(word);
  }
  for (const TMethodName& method : FClassMethods) {
    TFound& found = entry(method.FName);
    // Only the first method of a name is kept.
    if (!found.FClassMethod) found.FClassMethod = &method;
  }
  for (const TMethodName& method : FIniMethods) {
    TFound& found = entry(method.FName);
    if (!found.FIniMethod) found.FIniMethod = &method;
  }
  for (std::string_view name : {"True", "False"}) entry(name).FTruth = true;
  for (std::string_view name : IniCodeNames(parts.FIniFileClass)) entry(name).FIniCode = true;
  // The set is built once, after every name is in, so its indices are those of FFound.
  const std::vector<std::string_view> words(FLowered.begin(), FLowered.end());
  FSet = TWordSet<kMost>(words);
}

bool IsUnitUsed(std::string_view name) {
  for (std::string_view unit :
       {kSystemUnit, std::string_view("ObjPas"), kUsedUnits[0], kUsedUnits[1], std::string_view("Math"), std::string_view("Classes"), std::string_view("Contnrs"),
        std::string_view("Types"), std::string_view("TypInfo"), std::string_view("RtlConsts"),
        std::string_view("SysConst"), std::string_view("Unix"), std::string_view("BaseUnix"),
        std::string_view("UnixType"), std::string_view("UnixUtil"), std::string_view("Linux"),
        std::string_view("Syscall"), std::string_view("Errors"), std::string_view("Windows")})
    if (SameName(name, unit)) return true;
  return false;
}

bool IsShippedUnit(std::string_view useUnit) { return SameName(useUnit, kShippedUnit); }

// The shipped INI class always counts. Otherwise the name must be a class in the unit table, and a
// class that only the shipped unit declares counts only when `useUnit` is that unit.
bool IsKnownParent(std::string_view name, std::string_view useUnit) {
  if (SameName(name, cTIniFileMine)) return true;
  const TUnitName* unit = FindUnitName(name);
  return unit && unit->FKind == TUnitNameKind::Class &&
         (!unit->FShippedOnly || IsShippedUnit(useUnit));
}

// An empty `useUnit` means the shipped unit, so it gives false.
bool UsesOtherUnit(std::string_view useUnit) {
  return !useUnit.empty() && !IsShippedUnit(useUnit);
}

}  // namespace morvane
