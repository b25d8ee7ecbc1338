// The generation run: from an accepted definition file to the finished unit.
//
// How one run goes (main in Morvane.cpp):
//  1. Command line (Morvane_CommandLine): help, a refusal, or the input and
//     the run's options.
//  2. Settings (Morvane_ini): TIniter loads the settings file; ApplySettings
//     puts the indent unit and the name values in force.
//  3. Output (common/Morvane_OutputFile): a temporary file beside the unit,
//     the sink of the writer (Morvane_WritePas), installed by TWriterScope.
//  4. Reading and checking (pipeline/Morvane_Pipeline): the definition file
//     and its companion file, read once each, become the model (the reader,
//     reader/Morvane_Reader: one class definition per header, Morvane_Typer,
//     Morvane_FielderList, Morvane_TyperIni, with its fields,
//     Morvane_Fielder), checked as a whole (checks/) with the unit's name
//     and the settings; the warnings and errors go to standard error, in
//     line order.
//  5. Emission (pipeline/Morvane_WriteUnit): the unit's frame around the
//     class list's sections; every line goes through the writer into the
//     sink.
//  6. Commit: the temporary file replaces the unit in one step; then the
//     settings are saved.  A malformed file writes no unit.
#pragma once

#include <string>

#include "Morvane_CommandLine.h"
#include "Morvane_RunPaths.h"

namespace morvane {

// Works out the run's paths, loads the settings, reads the input, writes the
// unit (beside the input, or in the output folder), saves the settings and
// writes the dependency file.  Returns the exit status (0 done, 1 refused or
// malformed definitions); anything else that fails raises Error and leaves
// the unit as it was.
int GenerationRun(const TRunOptions& options);

}  // namespace morvane
