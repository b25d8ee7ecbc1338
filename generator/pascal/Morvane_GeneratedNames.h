// The names the generated unit makes besides the definition file's own:
// class variables, accessors, the methods of every class with fields and of
// the INI-persisting class, the names the INI code uses, the units the unit
// uses.  The emission writes them, and the checks and the settings check
// look for clashes with them; all of them ask here.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Morvane_Pascal.h"
#include "Morvane_WordSet.h"
#include "Morvane_ini.h"

namespace morvane {

// The name values that shape generated names (the settings in force, or
// values about to be checked).
struct TNameParts {
  std::string_view FAll, FSelf, FInitial, FSuper, FIniRead, FIniWrite, FIniFileClass;
};
// The name values in force.
TNameParts NamePartsInForce();

// The accessors' prefixes: Set/Get + item (the virtual ones) and
// Set/Get + cSelf + item (the per-class ones).
inline constexpr std::string_view kSetPrefix = "Set";
inline constexpr std::string_view kGetPrefix = "Get";
static_assert(kSetPrefix.size() == kGetPrefix.size());
// The constructor and destructor of every class with fields.
inline constexpr std::string_view kConstructor = "Create";
inline constexpr std::string_view kDestructor = "Destroy";
// "Set" + cSelf, the per-class setter's prefix.
std::string SelfSetterPrefix(const TNameParts& parts);
// cAll + cSelf: the all-fields setter is "Set" + this.
std::string AllSetterTail(const TNameParts& parts);

// The variable of a class: "O" + its item.
inline constexpr std::string_view kVariablePrefix = "O";
std::string ClassVariableName(std::string_view className);

// A method of every class with fields, or of the INI-persisting class, and
// the setting that names it (empty for a fixed name).
struct TMethodName {
  std::string FName;
  std::string_view FKey;
  std::string_view FValue;
};
// Initial+Self, Initial+Super, Initial, Set+All+Self, Create, Destroy.
std::vector<TMethodName> ClassMethodNames(const TNameParts& parts);
// iniRead and iniWrite.
std::vector<TMethodName> IniMethodNames(const TNameParts& parts);

// The names the INI methods use besides the fields: a local variable, the
// INI file class, the routines that make the default file name and
// section (the initial values of the INI class's two fields).
inline constexpr std::string_view kIniFileVariable = "IniFile";
#define MORVANE_PARAM_STR "ParamStr"
#define MORVANE_CHANGE_FILE_EXT "ChangeFileExt"
#define MORVANE_EXPAND_FILE_NAME "ExpandFileName"
#define MORVANE_EXTRACT_FILE_NAME "ExtractFileName"
inline constexpr std::string_view kDefaultFileName =
    MORVANE_EXPAND_FILE_NAME "(" MORVANE_CHANGE_FILE_EXT "(" MORVANE_PARAM_STR "(0),'.ini'))";
inline constexpr std::string_view kDefaultSection =
    MORVANE_CHANGE_FILE_EXT "(" MORVANE_EXTRACT_FILE_NAME "(" MORVANE_PARAM_STR "(0)),'')";
std::vector<std::string_view> IniCodeNames(std::string_view iniFileClass);
bool IsIniCodeName(std::string_view name);
// True or False, which the initialisation of boolean fields uses.
bool IsTruthName(std::string_view name);

// The names that a field's name (or its item) may clash with, as the
// generator knows them: Pascal's reserved words and the generated names
// above (methods, True and False, the INI code's names).  The checks look
// up every field's name and item: one look-up answers what those
// predicates and lists would.
class TKnownNames {
 public:
  explicit TKnownNames(const TNameParts& parts);
  TKnownNames(const TKnownNames&) = delete;  // the set views its own strings
  TKnownNames& operator=(const TKnownNames&) = delete;

  // What a name is, letter case ignored.
  struct TFound {
    bool FReservedInClass = false;              // IsReservedInClass
    bool FReservedAsParameter = false;          // IsReservedAsParameter
    const TMethodName* FClassMethod = nullptr;  // the first of ClassMethodNames of that name
    const TMethodName* FIniMethod = nullptr;    // the first of IniMethodNames
    bool FTruth = false;                        // IsTruthName
    bool FIniCode = false;                      // among IniCodeNames(parts.FIniFileClass)
  };
  const TFound& Find(std::string_view name) const {
    static const TFound kNothing;
    const size_t found = FSet.Find(name);
    return found == FSet.kNone ? kNothing : FFound[found];
  }

 private:
  // The reserved words; methods, True and False, the INI code's names.
  static constexpr size_t kMost = 80 + 16;
  std::vector<TMethodName> FClassMethods, FIniMethods;
  std::vector<std::string> FLowered;  // the names, each once, in lower case
  std::vector<TFound> FFound;         // what each of them is
  TWordSet<kMost> FSet{{}};
};

// The units of the uses clause besides the settings' extra one (IsUnitUsed:
// and those that the compiler brings in with them).
inline constexpr std::string_view kUsedUnits[] = {"SysUtils", "IniFiles"};
inline constexpr std::string_view kSystemUnit = "System";
bool IsUnitUsed(std::string_view name);
// The unit shipped with the generator, which the uses clause names unless
// the settings name another.
inline constexpr std::string_view kShippedUnit = defaults::UseUnit;
bool IsShippedUnit(std::string_view useUnit);
// The classes that the uses clause provides to derive from (System,
// SysUtils, IniFiles, and the shipped unit when `useUnit` names it).
bool IsKnownParent(std::string_view name, std::string_view useUnit);
// Is `useUnit` another unit than the shipped one, which may declare
// anything?
bool UsesOtherUnit(std::string_view useUnit);

}  // namespace morvane
