#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quaystone {

// Evaluates an MSBuild condition as the IDE's project files write them:
// 'text' operands with $(Name) references, == and != (letter case ignored, as
// MSBuild compares), and, or, not, parentheses, and the words true and false.
// property gives a property's value, empty for one not defined. A function
// (Exists(...), HasTrailingSlash(...)) counts as false and so does a
// condition that cannot be parsed, so the group it guards is left out.
bool EvaluateMsBuildCondition(std::string_view condition,
                              const std::function<std::string(std::string_view name)>& property);

// The text with each $(Name) replaced by lookup's answer; a reference that
// lookup leaves out (nullopt) stays as written.
std::string ExpandMsBuildProperties(
    std::string_view text, const std::function<std::optional<std::string>(std::string_view name)>& lookup);

}  // namespace quaystone
