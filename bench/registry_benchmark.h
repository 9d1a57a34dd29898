#pragma once

#include <cstddef>

#include "timed_registry.h"
#include "work_folder.h"

namespace quaystone::bench {

// One install on a sandbox whose registry file has been made large.
struct RegistrySizeRound {
  std::size_t file_bytes = 0;       // the registry file before the install
  double first_read_seconds = 0;    // the first read after the file grew: reading and parsing it
  double single_write_seconds = 0;  // one value written outside a batch: the whole file written
  double install_seconds = 0;
  RegistryUse registry;  // the install's registry calls and file writes
};

struct RegistrySizeFigures {
  RegistrySizeRound small;  // the sandbox's own registry file
  RegistrySizeRound large;  // the same with filler keys up to the size asked for
};

// A full install of the built-in catalogue into a sandbox RAD Studio 10.2,
// Win32 and Win64, with the compiler simulator doing no work, once on the
// sandbox's own registry file and once on one grown to large_bytes by keys
// that no IDE reads.
RegistrySizeFigures RunRegistrySizeBenchmark(const WorkFolder& work, std::size_t large_bytes);

}  // namespace quaystone::bench
