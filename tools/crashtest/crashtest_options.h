#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quaystone::crashtest {

// What the crash test's command line asks for.
struct CrashTestOptions {
  bool help = false;
  std::uint64_t seed = 1;
  int runs = 50;
  // The number of the first run; a run's draws depend on the seed and its
  // number alone, so one run can be repeated by itself.
  int first_run = 0;
  // The quaystone-cli under test; it is copied into the work folder so that no
  // Profile.ini beside the original takes part.
  std::string cli;
  // Where the sandbox machines are built; a new temporary folder when empty.
  std::string work_folder;
  bool keep_work_folder = false;
  // Every kill is followed by a restore of the killed run, and the settings
  // files are compared with what they held before it.
  bool restore = false;
  // The restore itself is killed at a random moment first, then run again:
  // the settings files must then be as before the killed run all the same.
  bool kill_restore = false;
  // The components that each install run ticks.
  std::vector<std::string> components;
};

// The arguments after the program name; raises an Error naming the argument
// at fault.
CrashTestOptions ParseCrashTestArguments(const std::vector<std::string>& arguments);

std::string CrashTestHelp();

}  // namespace quaystone::crashtest
