// The generation run: from an accepted definition file to the finished unit.
#pragma once

#include <string>

namespace morvane {

// Loads the settings, reads `input`, writes the unit beside it and saves the
// settings.  Returns the exit status (0 done, 1 malformed definitions);
// anything else that fails raises Error and changes no output file.
int GenerationRun(const std::string& input);

// The unit text around the class list's sections (exposed for tests).
class TTyperList;
// `useUnit` is the extra unit of the uses clause ("" for none).
void WriteUnit(const TTyperList& list, const std::string& input, const std::string& useUnit);

}  // namespace morvane
