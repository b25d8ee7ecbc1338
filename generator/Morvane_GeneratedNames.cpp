/*
 * Builds the names the generated Pascal uses from the name parts in force (kSetPrefix, cAll,
 * cSelf, cInitial, cSuper and the INI names). It also answers whether a name is one the generator
 * emits or relies on: INI helper routines, True/False, the listed units and the known parent
 * classes.
 */
#include "Morvane_GeneratedNames.h"

#include "Morvane_Pascal.h"
#include "Morvane_ini.h"

namespace morvane {

TNameParts NamePartsInForce() {
  return {cAll, cSelf, cInitial, cSuper, cIniRead, cIniWrite, cTIniFileMine};
}

std::string SelfSetterPrefix(const TNameParts& parts) {
  return std::string(kSetPrefix) + std::string(parts.FSelf);
}

std::string SelfSetterName(std::string_view item) {
  return std::string(kSetPrefix) + cSelf + std::string(item);
}

std::string AllSetterTail(const TNameParts& parts) {
  return std::string(parts.FAll) + std::string(parts.FSelf);
}

std::string ClassVariableName(std::string_view className) {
  return kVariablePrefix + std::string(ItemName(className));
}

// Each entry holds a method name, the name of the constant it comes from and that constant's text.
// With parts "Init" and "Me", say, the first three names are InitMe, Init followed by FSuper, and
// Init. Create and Destroy are fixed and carry empty texts.
std::vector<TMethodName> ClassMethodNames(const TNameParts& parts) {
  const std::string initial(parts.FInitial);
  return {{initial + std::string(parts.FSelf), "cInitial", parts.FInitial},
          {initial + std::string(parts.FSuper), "cInitial", parts.FInitial},
          {initial, "cInitial", parts.FInitial},
          {std::string(kSetPrefix) + AllSetterTail(parts), "cAll", parts.FAll},
          {"Create", "", ""},
          {"Destroy", "", ""}};
}

std::vector<TMethodName> IniMethodNames(const TNameParts& parts) {
  return {{std::string(parts.FIniRead), "cIniRead", parts.FIniRead},
          {std::string(parts.FIniWrite), "cIniWrite", parts.FIniWrite}};
}

std::vector<std::string_view> IniCodeNames(std::string_view iniFileClass) {
  return {kIniFileVariable, "ParamStr", "ChangeFileExt", "ExpandFileName", "ExtractFileName",
          iniFileClass};
}

// Same names as IniCodeNames, except that the INI file class is cTIniFileMine rather than a
// parameter.
bool IsIniCodeName(std::string_view name) {
  for (std::string_view used : {kIniFileVariable, std::string_view("ParamStr"),
                                std::string_view("ChangeFileExt"),
                                std::string_view("ExpandFileName"),
                                std::string_view("ExtractFileName"), std::string_view(cTIniFileMine)})
    if (SameName(name, used)) return true;
  return false;
}

bool IsTruthName(std::string_view name) {
  return SameName(name, "True") || SameName(name, "False");
}

bool IsUnitUsed(std::string_view name) {
  for (std::string_view unit :
       {"System", "ObjPas", "SysUtils", "IniFiles", "Math", "Classes", "Contnrs", "Types",
        "TypInfo", "RtlConsts", "SysConst", "Unix", "BaseUnix", "UnixType", "UnixUtil", "Linux",
        "Syscall", "Errors", "Windows"})
    if (SameName(name, unit)) return true;
  return false;
}

// Besides the five listed classes, cTIniFileMine is accepted as a parent.
bool IsKnownParent(std::string_view name) {
  for (std::string_view known :
       {"TObject", "Exception", "TCustomIniFile", "TIniFile", "TMemIniFile"})
    if (SameName(name, known)) return true;
  return SameName(name, cTIniFileMine);
}

}  // namespace morvane
