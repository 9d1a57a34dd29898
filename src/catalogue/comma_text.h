#pragma once

#include <string>
#include <vector>

namespace quaystone {

// Splits a comma list of the profile into List (which is cleared first):
// commas and characters of codes 1 to 32 separate items, double quotes group
// (two in a row stand for one), and empty items are dropped.
void CommaTextToList(const std::string& Text, std::vector<std::string>& List);

}  // namespace quaystone
