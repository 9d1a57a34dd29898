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

// Evaluates the project's property groups as MSBuild does for a build of
// the platform: groups and properties in document order, each condition with
// the properties set so far ('$(Base)'!='', '$(Base_Win32)'!='', '$(Cfg_2)'!=''),
// the configuration Release where the project has one, else the project's
// default. $(Name) of a project property is its value so far (an undefined one
// stays for the IDE's variables). The IDE's variables are then expanded in
// each list entry; entries that still hold an unknown $(...) are dropped, as
// are empty ones. file_name only names the project in the Error that
// malformed XML raises.
DprojOptions ParseDprojOptions(std::string_view xml, std::string_view platform_name,
                               const VariableExpander& variables, const std::string& file_name);

DprojOptions ReadDprojOptions(const std::string& file_name, std::string_view platform_name,
                              const VariableExpander& variables);

}  // namespace quaystone
