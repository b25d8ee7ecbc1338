// The files of one run, worked out once from the command line and passed
// on: whatever names the unit, its folder or the settings file reads them
// here, so that they cannot disagree.
#pragma once

#include <string>
#include <string_view>

#include "Morvane_CommandLine.h"

namespace morvane {

struct TRunPaths {
  std::string FInput;      // the definition file, as given
  std::string FCompanion;  // hand-written declarations: beside the input, ".const"
  std::string FUnitName;   // the input's file name without its last extension
  std::string FOutDir;     // --out-dir; empty: the unit goes beside the input
  std::string FUnit;       // the unit: FOutDir/FUnitName.pas, or the input with ".pas"
  std::string FSettings;   // the settings file; never empty
  // Named by --settings or MORVANE_SETTINGS (not the file beside the
  // executable): its missing folders are created when it is saved.
  bool FSettingsNamed = false;
  std::string FDepFile;  // --depfile; empty when not given
};

// The unit's side of the paths alone: input, companion, unit and unit name
// (no settings file, no dependency file).
TRunPaths UnitPathsOf(std::string_view input, std::string_view outDir = {});

// Every path of a run: the unit's side, the settings file (--settings, else
// MORVANE_SETTINGS, else beside the executable) and the dependency file.
TRunPaths RunPathsOf(const TRunOptions& options);

// The paths that would make the run destroy one of its own files, checked
// before anything is read or written; raises Error naming the path: an
// output folder that is missing or no folder; a settings or dependency
// file that is the input, the companion, the unit (or, for the dependency
// file, the settings file), after links; one that leads to a deleted file.
// The unit being the input is the caller's refusal (UnitIsInput).
void CheckRunPaths(const TRunPaths& paths);

// The unit would overwrite the input ("X.PAS" on a file system that
// ignores letter case, a link, an output folder that holds the input).
bool UnitIsInput(const TRunPaths& paths);

// The run's file names in a Make rule, `unit: input [companion] settings`,
// each escaped as Make and ninja (deps = gcc) read them; the companion only
// when `withCompanion`.  Raises Error naming a path that no rule can hold
// (a line end in it).
std::string DependencyRule(const TRunPaths& paths, bool withCompanion);

}  // namespace morvane
