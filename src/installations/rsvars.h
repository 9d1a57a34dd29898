#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quaystone {

// The variables that an IDE's bin/rsvars.bat sets: its "@SET NAME=value" lines
// (also without "@", any case), in file order. Other lines are passed over.
std::vector<std::pair<std::string, std::string>> ParseRsVars(std::string_view text);

// The variables of the file; none when it is missing or unreadable, since the
// file only adds to what the IDE's own settings give.
std::vector<std::pair<std::string, std::string>> ReadRsVarsFile(const std::string& file_name);

}  // namespace quaystone
