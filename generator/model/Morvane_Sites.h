// Where the classes and fields of the model came from in the definition
// file: what the reader records beside the model, for the checks and for
// the map of unit lines to their sources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace morvane {

// Where a class of the model came from (its names are its TTyper's).
struct TClassSite {
  std::string_view FHeader;  // the whole header line
  size_t FLine;              // 0 for a class made outside reading
  uint32_t FFirstField;      // the number of its first field in the model
  bool FWithFields;
  bool FIsIni;  // the INI-persisting class (named by cTIniter)
};

// Where a field of the model came from.
struct TFieldSite {
  size_t FLine;        // an automatic field's is its class's line
  uint32_t FItemHash;  // NameHash of its item (its name trimmed, less the first letter)
  bool FHasSemicolon;
  bool FAutomatic;  // one of the INI-persisting class's own
};

}  // namespace morvane
