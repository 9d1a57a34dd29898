#pragma once

#include <cstddef>

#include "work_folder.h"

namespace quaystone::bench {

struct LoadFigures {
  int ide_count = 0;
  int rounds = 0;
  // Package sources that the component lists name and that exist, per round.
  std::size_t package_files = 0;
  std::size_t package_bytes = 0;
  double load_seconds = 0;  // SetInstallFileDir for every IDE, all rounds
  double raw_seconds = 0;   // reading those package sources' bytes, all rounds
};

// SetInstallFileDir for five IDEs against reading the same package sources
// raw. A sandbox holds at most one IDE of each kind, so the five IDEs stand on
// two sandboxes, each with its own installer: Delphi 7, RAD Studio XE2 and
// RAD Studio 10.2 (Win64 and C++Builder) on one, RAD Studio XE2 with Win64
// and RAD Studio 10.2 without C++Builder on the other.
LoadFigures RunLoadBenchmark(const WorkFolder& work, int rounds);

}  // namespace quaystone::bench
