/*
 * Holds the shared indent unit and writer reference, and derives a unit's output path.
 */
#include "Morvane_WritePas.h"

#include "Morvane_FileName.h"

namespace morvane {

std::string IndentUnit;
TWritePas* WritePas = nullptr;

std::string TWritePas::OutputPath(std::string_view inputPath) {
  return ChangeFileExt(inputPath, ".pas");
}

}  // namespace morvane
