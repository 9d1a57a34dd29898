#pragma once

#include <string>
#include <vector>

#include "engine/dx_installer.h"

namespace quaystone {

// The IDEs that the --ide arguments name, each by its index in the list of
// detected IDEs, its name or its version tag (ignoring case), in detection
// order and each once; no selectors select every IDE. Raises a UsageError naming an unknown one and listing
// the IDEs there are.
TDxIDEArray SelectIDEs(const TDxIDEs& IDEs, const std::vector<std::string>& selectors);

// Every detected IDE, in detection order.
TDxIDEArray AllIDEs(const TDxIDEs& IDEs);

}  // namespace quaystone
