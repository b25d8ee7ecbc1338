/*
 * Runs the check pipeline in memory for tests: Generate checks definitions under the given
 * settings and renders the unit only when the result is writable, while ReadText checks text with
 * a chosen UseUnit and companion and reports well-formedness.
 */
#include "Generate.h"

#include <list>

#include "Morvane_RunPaths.h"

namespace morvane::test {

namespace {

// Answers 1 for any text; both functions pass it to ReadAndCheck where a settings file would be
// read.
size_t NoSettingsFile(std::string_view) { return 1; }

std::optional<std::pmr::string> CompanionText(TChecked& out,
                                              std::optional<std::string_view> companion) {
  if (!companion) return std::nullopt;
  // Allocated from out's memory, like the copy of the definitions.
  return std::pmr::string(*companion, out.Memory());
}

}  // namespace

Generated Generate(const std::string& definitions, const TOption& settings,
                   const std::string& input) {
  ApplySettings(settings);
  const TRunPaths paths = UnitPathsOf(input);
  TChecked checked;
  ReadAndCheck(checked, std::pmr::string(definitions, checked.Memory()), std::nullopt,
               paths.FUnitName, settings, NoSettingsFile);
  Generated result;
  // When not writable, unit stays empty and nothing is rendered.
  result.ok = checked.Writable();
  if (!result.ok) return result;
  TStringSink sink;
  WriteUnit(sink, checked.List(), paths.FUnitName, settings.GetUseUnit(), std::nullopt);
  result.unit = sink.Text();
  return result;
}

bool ReadText(TChecked& out, std::string_view definitions, std::string_view useUnit,
              std::optional<std::string_view> companion, std::string_view unitName) {
  // The settings outlive `out`, whose diagnostics and model may refer to
  // their values: each call's are kept to the end of the tests.
  static std::list<TOption> kept;
  // A list never moves its elements, so settings kept by earlier calls stay at their addresses as
  // later calls add more.
  TOption& settings = kept.emplace_back();
  settings.SetUseUnit(std::string(useUnit));
  ReadAndCheck(out, std::pmr::string(definitions, out.Memory()), CompanionText(out, companion),
               unitName, settings, NoSettingsFile);
  return out.WellFormed();
}

}  // namespace morvane::test
