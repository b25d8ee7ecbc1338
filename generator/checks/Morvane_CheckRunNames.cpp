// The names that come from outside the definition file: the unit's name
// (the file's) and the settings' name values.
#include <algorithm>

#include "Morvane_Checks.h"
#include "Morvane_Fielder.h"
#include "Morvane_GeneratedNames.h"
#include "Morvane_ini.h"

namespace morvane {

void CheckUnitName(std::string_view unitName, std::string_view useUnit,
                   std::span<const TFielder> fields, bool withIniClass, TDiagnostics& out) {
  // A dotted name ("My.Settings") is a unit name too.
  bool identifiers = true, reserved = false;
  for (std::string_view rest = unitName;;) {
    const size_t dot = rest.find('.');
    const std::string_view part = rest.substr(0, dot);
    identifiers = identifiers && IsIdentifier(part);
    reserved = reserved || IsReservedWord(part);
    if (dot == std::string_view::npos) break;
    rest.remove_prefix(dot + 1);
  }
  if (!identifiers) return out.Add(TDiag::UnitNotIdentifier, 1, {unitName});
  if (reserved) return out.Add(TDiag::UnitReserved, 1, {unitName});
  if (IsUnitUsed(unitName)) return out.Add(TDiag::UnitIsUsedUnit, 1, {unitName});
  if (!useUnit.empty() && SameName(unitName, useUnit))
    return out.Add(TDiag::UnitIsUseUnit, 1, {unitName});

  // Names the unit's code uses, which the unit's own name would hide.
  bool hides = false;
  if (KindOfType(unitName) != TTypeKind::Unknown || IsTruthName(unitName)) {
    const bool truth = IsTruthName(unitName);
    for (const TFielder& field : fields)
      if (truth ? field.Kind() == TTypeKind::Boolean
                : SameName(TrimBlanks(field.TypeName()), unitName)) {
        hides = true;
        break;
      }
  }
  if (withIniClass)
    for (std::string_view name : IniCodeNames(cTIniFileMine))
      if (name != kIniFileVariable) hides = hides || SameName(unitName, name);
  if (hides) out.Add(TDiag::UnitHides, 1, {unitName});
}

namespace {

// "A.B.C", each part an identifier that is not reserved.
bool IsQualifiedName(std::string_view text) {
  for (;;) {
    const size_t dot = text.find('.');
    const std::string_view part = text.substr(0, dot);
    if (!IsIdentifier(part) || IsReservedWord(part)) return false;
    if (dot == std::string_view::npos) return true;
    text.remove_prefix(dot + 1);
  }
}

// Letters, digits and "_" only (a piece of a longer identifier).
bool IsIdentifierPart(std::string_view text) {
  // A letter or "_" is an identifier of its own; a digit may follow one.
  return std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || IsIdentifier(std::string_view(&c, 1));
  });
}

}  // namespace

void CheckSettings(const TOption& values, const std::function<size_t(std::string_view)>& keyLine,
                   bool withFields, bool withIniClass, TDiagnostics& out) {
  auto warn = [&](TDiag kind, std::string_view key, std::string_view value,
                  std::initializer_list<TArg> more = {}) {
    if (more.size() == 0) out.Add(kind, keyLine(key), {key, value});
    else out.Add(kind, keyLine(key), {key, value, *more.begin()});
  };
  auto name = [&](std::string_view key, const std::string& value) {
    if (!IsIdentifier(value) || IsReservedWord(value)) warn(TDiag::SettingNotName, key, value);
  };
  auto field = [&](std::string_view key, const std::string& value) {
    const std::string_view item = ItemName(value);
    if (!IsIdentifier(value) || IsReservedInClass(value) || !IsIdentifier(item) ||
        IsReservedAsParameter(item))
      warn(TDiag::SettingNotField, key, value);
  };
  auto part = [&](std::string_view key, const std::string& value, bool mayBeEmpty) {
    if (!IsIdentifierPart(value) || (!mayBeEmpty && value.empty()))
      warn(mayBeEmpty ? TDiag::SettingNotPart : TDiag::SettingEmptyPart, key, value);
  };
  if (!values.GetUseUnit().empty() && !IsQualifiedName(values.GetUseUnit()))
    warn(TDiag::SettingNotUnit, "UseUnit", values.GetUseUnit());
  // Each name counts only where the unit uses it.
  if (withFields) {
    part("cAll", values.GetcAll(), true);
    part("cSelf", values.GetcSelf(), false);
    name("cInitial", values.GetcInitial());
    part("cSuper", values.GetcSuper(), false);
  }
  if (withIniClass) {
    part("cCheck", values.GetcCheck(), true);
    field("cFileName", values.GetcFileName());
    field("cSection", values.GetcSection());
    name("cIniRead", values.GetcIniRead());
    name("cIniWrite", values.GetcIniWrite());
    if (!IsQualifiedName(values.GetcTIniFileMine()))
      warn(TDiag::SettingNotClass, "cTIniFileMine", values.GetcTIniFileMine());
  }
  if (withFields && !values.GetcSuper().empty() && SameName(values.GetcSelf(), values.GetcSuper()))
    warn(TDiag::SuperIsSelf, "cSuper", values.GetcSuper());

  // The methods every class with fields declares (and the INI class's):
  // two of the same name, from different keys, and no class compiles.
  if (withFields) {
    const TNameParts parts{values.GetcAll(),     values.GetcSelf(),     values.GetcInitial(),
                           values.GetcSuper(),   values.GetcIniRead(),  values.GetcIniWrite(),
                           values.GetcTIniFileMine()};
    std::vector<TMethodName> methods = ClassMethodNames(parts);
    if (withIniClass)
      for (TMethodName& method : IniMethodNames(parts)) methods.push_back(std::move(method));
    for (size_t j = 1; j < methods.size(); ++j)
      for (size_t i = 0; i < j; ++i)
        if (methods[i].FKey != methods[j].FKey && SameName(methods[i].FName, methods[j].FName)) {
          const TMethodName& by = methods[i].FKey.empty() ? methods[j] : methods[i];
          warn(TDiag::MethodTwice, by.FKey, by.FValue, {out.Keep(methods[j].FName)});
          break;
        }
  }
  // The uses clause names SysUtils and IniFiles; the system unit comes by
  // itself.
  for (std::string_view unit : {kUsedUnits[0], kUsedUnits[1], kSystemUnit})
    if (SameName(values.GetUseUnit(), unit))
      warn(TDiag::UseUnitAnyway, "UseUnit", values.GetUseUnit());
  // The shipped INI file class writes with CheckWrite<Type>.
  if (withIniClass && IsShippedUnit(values.GetUseUnit()) &&
      SameName(values.GetcTIniFileMine(), defaults::cTIniFileMine) &&
      !SameName(values.GetcCheck(), defaults::cCheck))
    warn(TDiag::CheckPrefix, "cCheck", values.GetcCheck());
}

}  // namespace morvane
