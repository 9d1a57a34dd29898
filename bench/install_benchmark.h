#pragma once

#include <string>
#include <vector>

#include "phase_clock.h"
#include "timed_registry.h"
#include "work_folder.h"

namespace quaystone::bench {

// One install on a fresh sandbox and, right after it, its compiler runs
// launched bare.
struct InstallRound {
  int compiles = 0;
  int errors = 0;  // "Error." lines of the install
  double install_seconds = 0;
  double install_cpu_seconds = 0;  // the tool's own processor time during the install
  double bare_seconds = 0;
  double bare_cpu_seconds = 0;
  // Where the install's time went, in the order the install first reached each.
  std::vector<PhaseTime> phases;
  // The install's registry calls (parts of the phases' time).
  RegistryUse registry;
};

struct InstallFigures {
  std::string ide_name;
  std::vector<InstallRound> rounds;
};

// A full install of the built-in catalogue into a sandbox RAD Studio 10.2
// (which has Win64 and C++Builder), for Win32 and Win64 with the browsing path
// and the native look and feel but not into C++Builder, with the compiler
// simulator doing no work (DCCSIM_NO_WORK=1); against launching the compiler
// runs that the install made, with the same arguments in the same folders,
// through the process service. Each round builds its own sandbox.
InstallFigures RunInstallBenchmark(const WorkFolder& work, int rounds);

}  // namespace quaystone::bench
