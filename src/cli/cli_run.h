#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/run_kind.h"
#include "engine/dx_installer.h"

namespace quaystone {

// How the command line answers a package's "Error.": go on with the next
// package, or stop as the progress window's Cancel does.
enum class OnErrorAnswer { Continue, Stop };

struct RunSettings {
  RunKind kind = RunKind::Install;
  OnErrorAnswer on_error = OnErrorAnswer::Continue;
  // Receives the log alone as it grows; none when empty.
  std::string log_file;
  // The install command's arguments other than --ide, for the command that
  // completes a run that did not finish.
  std::vector<std::string> install_arguments;
  // Standard output takes the run's summary as one JSON document instead of the log.
  bool json = false;
};

// Runs an Install or Uninstall over IDEArray with the progress log on out, and
// answers the exit code: ExitIDERunning before anything changes when a
// detected IDE runs; ExitBadUsage, with the message naming the holder, when
// another run holds the machine's run lock; ExitStoppedOrFailed for a stopped
// run or one that an error ended (its message on err), each followed by the
// IDE it left half done and the commands that complete or undo it, and for one
// whose log file lost lines (said on err at once and at the end);
// ExitPackageErrors when a package failed; else ExitDone. A write to out
// that fails (its reader has gone) asks for a stop, as Ctrl+C does.
int ExecuteRun(TDxInstaller& installer, const TDxIDEArray& IDEArray, const RunSettings& settings,
               std::ostream& out, std::ostream& err, const CliEnvironment& environment);

}  // namespace quaystone
