#pragma once

#include <map>
#include <string>
#include <string_view>

#include "base/text.h"

namespace quaystone {

// Expands $(NAME) references in stored paths. Sources are consulted in the
// order they were added, the first that defines a name (with a non-empty
// value) winning; then the process environment. Names ignore case; an unknown
// name stays as written.
class VariableExpander {
 public:
  // Adds the variable unless an earlier source already defined it.
  void Add(std::string_view name, std::string_view value);
  std::string Expand(std::string_view text) const;
  // The value of a variable as Expand would use it; empty when unknown.
  std::string Value(std::string_view name) const;

 private:
  struct CaseInsensitiveLess {
    bool operator()(const std::string& a, const std::string& b) const { return CompareText(a, b) < 0; }
  };
  std::map<std::string, std::string, CaseInsensitiveLess> values_;
};

}  // namespace quaystone
