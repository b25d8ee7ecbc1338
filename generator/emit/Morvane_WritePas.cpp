#include "Morvane_WritePas.h"

namespace morvane {

TWritePas* WritePas = nullptr;

}  // namespace morvane
