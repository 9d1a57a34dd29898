#pragma once

#include <cstddef>
#include <vector>

#include "work_folder.h"

namespace quaystone::bench {

// One catalogue size: the time to read its profile and to build the
// component list of one IDE from it.
struct CatalogueSize {
  std::size_t components = 0;
  std::size_t package_files = 0;
  double profile_seconds = 0;  // TDxProfile: reading the custom profile
  double list_seconds = 0;     // the installer with that profile, then SetInstallFileDir
  double raw_seconds = 0;      // reading the bytes of the package sources alone, for comparison
};

// A custom profile of that many components for a sandbox RAD Studio 10.2
// (Win32 only), each with a run-time and a design-time package that exist:
// every run-time package requires the first component's and the one before
// it, so the first component has every other as a subcomponent.
std::vector<CatalogueSize> RunCatalogueBenchmark(const WorkFolder& work,
                                                 const std::vector<std::size_t>& sizes);

}  // namespace quaystone::bench
