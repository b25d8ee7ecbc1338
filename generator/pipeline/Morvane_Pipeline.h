// The pipeline of one definition file: read it into the model, check the
// model, the companion file, the unit's name and the settings, and report
// what the checks found.  The run (app/Morvane_Run.cpp) feeds it the files
// it read, each once; the tests' in-memory run and the fuzz target feed it
// texts.  Nothing here reads a file.
#pragma once

#include <functional>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>

#include "Morvane_Companion.h"
#include "Morvane_Diagnostics.h"
#include "Morvane_TyperList.h"
#include "Morvane_ini.h"

namespace morvane {

// One definition file, read and checked: the model and what the checks
// found in the file, its companion file and the settings.
class TChecked {
 public:
  TChecked() = default;
  TChecked(const TChecked&) = delete;
  TChecked& operator=(const TChecked&) = delete;

  // For the file's bytes before they are read in (see ReadAndCheck).
  std::pmr::memory_resource* Memory() { return FList.Memory(); }

  const TTyperList& List() const { return FList; }
  // No malformed line.
  bool WellFormed() const { return FWellFormed; }
  // The definition file's (malformed lines, initial values that no unit
  // can take, warnings; the unit's name is reported at its line 1).
  const TDiagnostics& Diagnostics() const { return FDiagnostics; }
  // The companion file's, at its lines.
  const TDiagnostics& CompanionDiagnostics() const { return FCompanionDiagnostics; }
  // The companion file's text, when there is one.
  std::optional<std::string_view> Companion() const { return FCompanionText; }

  bool HasWarnings() const {
    return FSettingsDiagnostics.HasWarnings() || FDiagnostics.HasWarnings() ||
           FCompanionDiagnostics.HasWarnings();
  }
  // Can the unit be written: well formed, and no error?
  bool Writable() const { return FWellFormed && !FDiagnostics.HasErrors(); }

  // Writes every diagnostic through `toStderr`, each file's in line order:
  // the settings file's, then (when given) `afterSettings`, then the
  // definition file's and the companion file's.
  void Report(std::string_view settingsFile, std::string_view input, std::string_view companion,
              const std::function<void(std::string_view)>& toStderr,
              const std::function<void()>& afterSettings = {}) const;
  // The same for only the warnings that stand when the compiler accepts
  // the unit (about lost data: TSeverity::Loss).
  void ReportLoss(std::string_view settingsFile, std::string_view input,
                  std::string_view companion,
                  const std::function<void(std::string_view)>& toStderr) const;

 private:
  friend void ReadAndCheck(TChecked& out, std::pmr::string definitions,
                           std::optional<std::pmr::string> companion, std::string_view unitName,
                           const TOption& settings,
                           const std::function<size_t(std::string_view)>& keyLine);

  TTyperList FList;
  bool FWellFormed = false;
  // On the heap, so that their growing arrays give their old room back.
  TDiagnostics FDiagnostics;
  TDiagnostics FCompanionDiagnostics;
  TDiagnostics FSettingsDiagnostics;
  std::optional<std::pmr::string> FCompanionText;
  TCompanionScan FCompanion;
};

// Reads `definitions` (the definition file's bytes, best in out.Memory())
// into out's model and runs every check: the passes over the model, the
// companion file (`companion`: its text, nullopt when there is none), the
// unit's name `unitName` (which must outlive `out`) and `settings`, which
// must be those in force (ApplySettings) and outlive `out`; `keyLine` tells
// the line of a key in the settings file (1 when it has none).
void ReadAndCheck(TChecked& out, std::pmr::string definitions,
                  std::optional<std::pmr::string> companion, std::string_view unitName,
                  const TOption& settings, const std::function<size_t(std::string_view)>& keyLine);

}  // namespace morvane
