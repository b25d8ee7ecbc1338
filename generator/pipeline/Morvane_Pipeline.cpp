/*
 * Reads one definition file into out's model, then judges it and reports the findings.
 * ReadAndCheck reads the definitions into out's class list and scans the companion text when there
 * is one. It then sets the unit's UTF-8 mark and bundles the list and the companion scan into one
 * TDefinitions view. The checks of the definitions, the companion, the unit name and the settings
 * each write to their own diagnostics in out. Report and ReportLoss later replay those three sets
 * of diagnostics, settings first.
 */
#include "Morvane_Pipeline.h"

#include <algorithm>

#include "Morvane_Checks.h"
#include "Morvane_FielderList.h"
#include "Morvane_Reader.h"

namespace morvane {

void ReadAndCheck(TChecked& out, std::pmr::string definitions,
                  std::optional<std::pmr::string> companion, std::string_view unitName,
                  const TOption& settings, const std::function<size_t(std::string_view)>& keyLine) {
  TTyperList& list = out.FList;
  const TReadResult read = ReadDefinitions(list, std::move(definitions), out.FDiagnostics);
  out.FWellFormed = read.FWellFormed;
  if (companion) {
    out.FCompanionText = std::move(companion);
    // The text is scanned only after it is moved into out, so the scan reads the copy that out
    // keeps.
    out.FCompanion = ScanCompanion(*out.FCompanionText);
  }
  // The unit is marked UTF-8 when what goes into it is UTF-8 (one file or
  // both) and nothing of it is in another encoding.
  const TTextEncoding companionEncoding =
      out.FCompanionText ? EncodingOf(*out.FCompanionText) : TTextEncoding::Ascii;
  // No companion counts as ASCII: ASCII definitions with a UTF-8 companion mark the unit UTF-8,
  // while UTF-8 definitions with an Other companion leave it unmarked.
  list.SetUtf8Source(
      (read.FEncoding == TTextEncoding::Utf8 || companionEncoding == TTextEncoding::Utf8) &&
      read.FEncoding != TTextEncoding::Other && companionEncoding != TTextEncoding::Other);
  // The model is complete: the checks read it.
  const std::string_view useUnit = settings.GetUseUnit();
  // Built after SetUtf8Source, since the model takes list.Utf8Source() as it now stands.
  const TDefinitions model{list.Fields(),
                           list.GetClasses(),
                           list.ClassSites(),
                           list.FieldSites(),
                           read.FNoClass,
                           useUnit,
                           out.FCompanion.FNames,
                           out.FCompanion.FDirectives,
                           out.FCompanion.FIncludes,
                           list.Utf8Source()};
  CheckDefinitions(model, out.FDiagnostics);
  CheckCompanion(model, out.FCompanion.FFaults, out.FCompanion.FDeclarationFaults,
                 out.FCompanionDiagnostics);
  // The names that come from elsewhere: the file's name, the settings.
  CheckUnitName(unitName, useUnit, list.Fields(), list.HasIniClass(), out.FDiagnostics);
  // True when at least one class is a TFielderList; CheckSettings gets this as withFields.
  const bool withFields = std::any_of(
      list.GetClasses().begin(), list.GetClasses().end(),
      [](const TTyper* c) { return dynamic_cast<const TFielderList*>(c) != nullptr; });
  CheckSettings(settings, keyLine, withFields, list.HasIniClass(), out.FSettingsDiagnostics);
}

void TChecked::Report(std::string_view settingsFile, std::string_view input,
                      std::string_view companion,
                      const std::function<void(std::string_view)>& toStderr,
                      const std::function<void()>& afterSettings) const {
  FSettingsDiagnostics.Report(settingsFile, toStderr);
  if (afterSettings) afterSettings();
  FDiagnostics.Report(input, toStderr);
  FCompanionDiagnostics.Report(companion, toStderr);
}

void TChecked::ReportLoss(std::string_view settingsFile, std::string_view input,
                          std::string_view companion,
                          const std::function<void(std::string_view)>& toStderr) const {
  FSettingsDiagnostics.ReportLoss(settingsFile, toStderr);
  FDiagnostics.ReportLoss(input, toStderr);
  FCompanionDiagnostics.ReportLoss(companion, toStderr);
}

}  // namespace morvane
