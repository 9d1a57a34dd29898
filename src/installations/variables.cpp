/*
 * Replaces $(NAME) references in one pass from left to right. Values come from Add or, failing
 * that, from the process environment. Inserted text is not scanned again, so a reference inside a
 * value stays as written.
 */
#include "installations/variables.h"

#include "platform/environment.h"

namespace quaystone {

void VariableExpander::Add(std::string_view name, std::string_view value) {
  if (name.empty() || value.empty()) return;  // an empty value counts as unset
  // try_emplace leaves an existing value alone, which makes the first source win.
  values_.try_emplace(std::string(name), std::string(value));
}

std::string VariableExpander::Value(std::string_view name) const {
  const auto found = values_.find(std::string(name));
  return found != values_.end() ? found->second : GetProcessVariable(name);
}

std::string VariableExpander::Expand(std::string_view text) const {
  std::string result;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t start = text.find("$(", pos);
    if (start == std::string_view::npos) break;
    const std::size_t end = text.find(')', start + 2);
    // An unclosed "$(" ends the scan, and the last append copies the rest unchanged.
    if (end == std::string_view::npos) break;
    result.append(text.substr(pos, start - pos));
    const std::string_view name = text.substr(start + 2, end - start - 2);
    const std::string value = name.empty() ? std::string() : Value(name);
    // With only A known, as "x", "$(A)\$(B)" becomes "x\$(B)"; "$()" stays too.
    result.append(value.empty() ? text.substr(start, end - start + 1) : std::string_view(value));
    pos = end + 1;
  }
  result.append(text.substr(pos));
  return result;
}

}  // namespace quaystone
