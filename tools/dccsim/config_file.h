#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quaystone::dccsim {

// The arguments that a compiler configuration file (.cfg) holds. Each line
// holds one or more switches separated by blanks; a double quote switches
// quoting on and off and is removed, so `-U"C:\My Lib";"D:\x"` is one switch
// with the value `C:\My Lib;D:\x`; a backslash is an ordinary character.
// Blank lines and lines whose first non-blank character is "#" are skipped
// (a leniency of the simulator).
std::vector<std::string> ConfigFileArguments(std::string_view text);

// The arguments of the configuration file at path; none when it does not exist.
std::vector<std::string> ReadConfigFile(const std::string& path);

}  // namespace quaystone::dccsim
