#pragma once

#include <string>
#include <vector>

#include "phase_clock.h"
#include "timed_registry.h"
#include "work_folder.h"

namespace quaystone::bench {

// One install on a fresh sandbox, its time split at the compiler launches.
struct InstallRound {
  int compiles = 0;
  int errors = 0;  // "Error." lines of the install
  double install_seconds = 0;
  double install_cpu_seconds = 0;  // the tool's own processor time during the install
  // The time from each compile's command line to its result, added up: the
  // compiler's launch and run, inside the same install.
  double launch_seconds = 0;
  double launch_cpu_seconds = 0;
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
// simulator doing no work (DCCSIM_NO_WORK=1), with one job: the install's
// time against the time that its compiler launches took. Each round builds
// its own sandbox.
InstallFigures RunInstallBenchmark(const WorkFolder& work, int rounds);

}  // namespace quaystone::bench
