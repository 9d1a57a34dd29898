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

// ReadRsVarsFile in two steps, for a caller that keeps what the parse made
// while the bytes stay the same: the file's bytes (empty when it is missing or
// unreadable), then their variables (the text in Windows-1252 unless a
// byte-order mark says otherwise; none when it cannot be decoded).
std::string ReadRsVarsBytes(const std::string& file_name);
std::vector<std::pair<std::string, std::string>> ParseRsVarsBytes(std::string_view bytes);

}  // namespace quaystone
