#pragma once

#include <ostream>

#include "crashtest_options.h"

namespace quaystone::crashtest {

// Runs the crash runs that options ask for, writing one line per run that
// lost or damaged something and, last, "crash runs: N, settings lost or
// damaged: M". Returns M. Raises an Error when the machine cannot be set up
// or an uninterrupted run fails.
int RunCrashCampaign(const CrashTestOptions& options, std::ostream& out);

}  // namespace quaystone::crashtest
