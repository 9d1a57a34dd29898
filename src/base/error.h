#pragma once

#include <stdexcept>
#include <string>

namespace quaystone {

// Every failure that Quaystone raises on purpose derives from this class; its
// message is written for the user and names the file, key or value at fault.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace quaystone
