#pragma once

#include <memory>

#include "cli/cli.h"
#include "platform/registry.h"

namespace quaystone {

// The registry that the command line works on: the one the environment
// gives (tests), else the machine's.
std::unique_ptr<Registry> OpenCliRegistry(const CliEnvironment& environment);

}  // namespace quaystone
