#pragma once

#include <cstdio>
#include <cstdlib>

namespace quaystone::fuzz {

// Ends the run as a finding, saying which property broke.
[[noreturn]] inline void Fail(const char* broken_property) {
  std::fprintf(stderr, "FINDING: %s\n", broken_property);
  std::abort();
}

}  // namespace quaystone::fuzz
