#pragma once

#include <string>
#include <vector>

#include "engine/dx_installer.h"

namespace quaystone {

// Changes the IDEs' selections as clicks in the component tree do, through
// SetState, so that what a component needs, or what needs it, follows. With
// names to keep (--only), every component is first unticked and the named
// ones are ticked; then the names to skip (--skip) are unticked. Names are
// catalogue component names, ignoring case; an unknown one raises a UsageError
// that names it and lists the catalogue.
void SelectComponents(TDxInstaller& installer, const TDxIDEArray& IDEArray,
                      const std::vector<std::string>& only, const std::vector<std::string>& skip);

}  // namespace quaystone
