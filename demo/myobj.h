// myobj: the demo's name for the common module.  The data classes know
// TIniFileMine from here, as the generated unit knows it from its uses clause.
#pragma once

#include "Morvane_Common.h"

using morvane::TIniFileMine;
