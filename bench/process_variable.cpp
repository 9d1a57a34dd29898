/*
 * Swaps an environment variable for the lifetime of an object.
 */
#include "process_variable.h"

#include <cstdlib>

namespace quaystone::bench {

ScopedProcessVariable::ScopedProcessVariable(std::string name, const std::string& value)
    : name_(std::move(name)) {
  // Copied before setenv, which may invalidate getenv's pointer. An unset variable stays distinct
  // from an empty one.
  if (const char* old_value = std::getenv(name_.c_str())) old_value_ = old_value;
  ::setenv(name_.c_str(), value.c_str(), 1);
}

ScopedProcessVariable::~ScopedProcessVariable() {
  if (old_value_) {
    ::setenv(name_.c_str(), old_value_->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

}  // namespace quaystone::bench
