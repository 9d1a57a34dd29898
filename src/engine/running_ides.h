#pragma once

#include <string>

#include "ide/dx_ide.h"

namespace quaystone {

// Why a run cannot start while IDEs run: "Please close all running IDEs.",
// then a line per running IDE with its name and program file, so that the
// user knows which window to close. Empty when none runs.
std::string RunningIDEsMessage(const TDxIDEs& IDEs);

}  // namespace quaystone
