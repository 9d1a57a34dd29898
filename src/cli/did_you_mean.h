#pragma once

#include <span>
#include <string>
#include <string_view>

namespace quaystone {

// The number of single-character insertions, deletions and substitutions
// that turn one text into the other (Levenshtein distance).
std::size_t EditDistance(std::string_view from, std::string_view to);

// The name closest to a mistyped one, when it is close enough to be a slip
// of the fingers (one edit for a short name, two for a longer one); empty
// otherwise.
std::string ClosestName(std::string_view mistyped, std::span<const std::string_view> names);

}  // namespace quaystone
