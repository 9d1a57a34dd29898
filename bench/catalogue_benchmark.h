#pragma once

#include <cstddef>
#include <string>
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
// it, so the first component has every other as a subcomponent. Measured in
// this process.
CatalogueSize MeasureCatalogueSize(const WorkFolder& work, std::size_t components);

// Each size measured by a process of its own, program (this benchmark) run
// with --catalogue-size, so that no size is measured in a process that has
// already read and listed another. Such a process keeps every package source
// that it read in its cache, and its heap is laid out by the first run: a
// second profile read or list in it took longer than the first even at the
// same size.
std::vector<CatalogueSize> RunCatalogueBenchmark(const WorkFolder& work, const std::string& program,
                                                 const std::vector<std::size_t>& sizes);

// The line of figures that a --catalogue-size process prints, and back.
std::string CatalogueSizeLine(const CatalogueSize& size);
CatalogueSize ParseCatalogueSizeLine(const std::string& line);

}  // namespace quaystone::bench
