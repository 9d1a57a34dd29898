/*
 * Chooses the registry: the environment's opener when set, otherwise the machine's.
 */
#include "cli/machine_registry.h"

namespace quaystone {

std::unique_ptr<Registry> OpenCliRegistry(const CliEnvironment& environment) {
  return environment.open_registry ? environment.open_registry() : OpenMachineRegistry();
}

}  // namespace quaystone
