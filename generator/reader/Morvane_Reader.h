// Reading a definition file into the model: each class header becomes a
// class definition, each field line a field of the class above it, as
// views into the file's text (which the model keeps).  The reader reports
// only malformed lines; the checks (checks/) judge the finished model.
#pragma once

#include <memory_resource>
#include <string>

#include "Morvane_Diagnostics.h"
#include "Morvane_TyperList.h"

namespace morvane {

// What reading found besides the model.
struct TReadResult {
  bool FWellFormed = true;  // no malformed line
  bool FNoClass = false;    // the file has no line that is not empty
};

// Reads `text`, the definition file's bytes (kept by `list`: moved in when
// they are in list.Memory()), into `list`, with the indent unit and the
// name values in force.  A UTF-8 byte order mark at the start is skipped,
// and empty lines after the last line that is not empty make no class.
// Every malformed line is reported into `out`.
TReadResult ReadDefinitions(TTyperList& list, std::pmr::string text, TDiagnostics& out);

}  // namespace morvane
