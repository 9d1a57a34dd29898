/*
 * Works out the registry file's path from the environment anew at each call, either to open the
 * file or to name it in messages.
 */
#include <cstdlib>
#include <string>

#include "base/error.h"
#include "platform/posix/user_config_folder.h"
#include "platform/registry.h"
#include "platform/registry_file.h"

namespace quaystone {
namespace {

std::string MachineRegistryPath() {
  // A variable that is set but empty counts as unset.
  if (const char* path = std::getenv("QUAYSTONE_REGISTRY"); path && *path) return path;
  const std::string config = UserConfigFolder();
  if (config.empty()) {
    throw Error("cannot find the registry file: neither QUAYSTONE_REGISTRY, XDG_CONFIG_HOME nor HOME is set");
  }
  return config + "/quaystone/registry.reg";
}

}  // namespace

std::unique_ptr<Registry> OpenMachineRegistry() { return OpenRegistryFile(MachineRegistryPath()); }

// Raises the same Error as opening does when no path can be found.
std::string MachineRegistryName() { return "the registry file " + MachineRegistryPath(); }

}  // namespace quaystone
