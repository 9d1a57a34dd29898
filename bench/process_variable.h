#pragma once

#include <optional>
#include <string>

namespace quaystone::bench {

// Sets a variable of this process's environment, which the child processes
// inherit, and puts the old value back when the object goes.
class ScopedProcessVariable {
 public:
  ScopedProcessVariable(std::string name, const std::string& value);
  ~ScopedProcessVariable();
  ScopedProcessVariable(const ScopedProcessVariable&) = delete;
  ScopedProcessVariable& operator=(const ScopedProcessVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_value_;
};

}  // namespace quaystone::bench
