#pragma once

#include <string>
#include <utility>
#include <vector>

#include "work_folder.h"

namespace quaystone::bench {

struct InstallFigures {
  std::string ide_name;
  int compiles = 0;
  int errors = 0;  // "Error." lines of the install
  double install_seconds = 0;
  double bare_seconds = 0;  // the same compiler runs launched bare
  // Where the install's time went, in the order the install first reached each.
  std::vector<std::pair<std::string, double>> phases;
};

// A full install of the built-in catalogue into a sandbox RAD Studio 10.2
// (which has Win64 and C++Builder), for Win32 and Win64 with the browsing path
// and the native look and feel but not into C++Builder, with the compiler
// simulator doing no work (DCCSIM_NO_WORK=1); against launching the compiler
// runs that the install made, with the same arguments in the same folders,
// through the process service.
InstallFigures RunInstallBenchmark(const WorkFolder& work);

}  // namespace quaystone::bench
