#include "Morvane_WritePas.h"

namespace morvane {

std::string IndentUnit;
TWritePas* WritePas = nullptr;

}  // namespace morvane
