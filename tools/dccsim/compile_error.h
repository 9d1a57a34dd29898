#pragma once

#include <string>

#include "base/error.h"

namespace quaystone::dccsim {

// A failure that ends the compile: its message is the complete line that the
// compiler prints, in the real compiler's form ("X.dpk(12) Fatal: E2202 ...").
class CompileError : public Error {
 public:
  using Error::Error;
};

// The arguments do not make a compile (two source files, a bad simulator switch).
class UsageError : public Error {
 public:
  using Error::Error;
};

}  // namespace quaystone::dccsim
