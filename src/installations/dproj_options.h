#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "installations/variables.h"

namespace quaystone {

// The compiler settings of a package's project file (.dproj) that a command
// line build needs: the unit search path and the conditional defines.
struct DprojOptions {
  std::vector<std::string> unit_search_path;
  std::vector<std::string> defines;
};

// Evaluates the project's property groups simply: a group (or property)
// counts when it has no condition or when its condition names the platform
// ("'$(Platform)'=='Win32'", "'$(Base_Win32)'!=''"). A later value replaces an
// earlier one, a reference to the property itself ($(DCC_Define)) standing for
// the earlier value. The IDE's variables are then expanded in each list entry;
// entries that still hold an unknown $(...) are dropped, as are empty ones.
// file_name only names the project in the Error that malformed XML raises.
DprojOptions ParseDprojOptions(std::string_view xml, std::string_view platform_name,
                                const VariableExpander& variables, const std::string& file_name);

DprojOptions ReadDprojOptions(const std::string& file_name, std::string_view platform_name,
                               const VariableExpander& variables);

}  // namespace quaystone
