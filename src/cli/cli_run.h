#pragma once

#include <ostream>
#include <string>

#include "cli/cli.h"
#include "cli/package_steps.h"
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
};

// Runs an Install or Uninstall over IDEArray with the progress log on out, and
// answers the exit code: ExitIDERunning before anything changes when a
// detected IDE runs; ExitStoppedOrFailed for a stopped run (quietly) or one
// that an error ended (its message on err); ExitPackageErrors when a package
// failed; else ExitDone.
int ExecuteRun(TDxInstaller& installer, const TDxIDEArray& IDEArray, const RunSettings& settings,
               std::ostream& out, std::ostream& err, const CliEnvironment& environment);

}  // namespace quaystone
