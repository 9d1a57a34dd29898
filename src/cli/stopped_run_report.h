#pragma once

#include <string>
#include <vector>

#include "cli/run_kind.h"
#include "engine/dx_installer.h"

namespace quaystone {

// Where a run that did not finish left the IDEs, and what the user runs next.
struct UnfinishedRun {
  RunKind kind = RunKind::Install;
  // The IDE the run ended in, and whether anything of it was changed (a step
  // of it had begun).
  const TJclBorRADToolInstallation* ide = nullptr;
  bool ide_changed = false;
  // The IDEs of the run after it, which it never reached.
  std::vector<const TJclBorRADToolInstallation*> not_reached;
  // The install command's arguments other than --ide, as the run was asked
  // for ("--dir", "/abs/dir", "--win64", ...): completing repeats them.
  std::vector<std::string> install_arguments;
};

// The IDEs of IDEArray that come after the one the run ended in.
std::vector<const TJclBorRADToolInstallation*> IDEsNotReached(const TDxIDEArray& IDEArray,
                                                              const TJclBorRADToolInstallation* ide);

// Lines for the error stream: which IDE is left half-installed (or
// half-uninstalled), which were not reached, and the quaystone-cli commands
// that complete the run or remove what it put in.
std::string UnfinishedRunReport(const UnfinishedRun& run);

// A word of a command line as the user can paste it into a shell: in double
// quotes when it holds a blank or a character that a shell reads.
std::string CommandLineWord(const std::string& word);

}  // namespace quaystone
