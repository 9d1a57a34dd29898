#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "base/error.h"
#include "platform/registry.h"
#include "platform/registry_file.h"

namespace quaystone {
namespace {

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string HomeFolder() {
  std::string home = EnvironmentValue("HOME");
  if (home.empty()) {
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) home = user->pw_dir;
  }
  if (home.empty()) {
    throw Error("cannot find the registry file: neither QUAYSTONE_REGISTRY, XDG_CONFIG_HOME nor HOME is set");
  }
  return home;
}

std::string MachineRegistryPath() {
  if (std::string path = EnvironmentValue("QUAYSTONE_REGISTRY"); !path.empty()) return path;
  // A relative XDG_CONFIG_HOME is to be ignored, as the XDG base directory rules say.
  if (std::string config = EnvironmentValue("XDG_CONFIG_HOME"); !config.empty() && config.front() == '/') {
    return config + "/quaystone/registry.reg";
  }
  return HomeFolder() + "/.config/quaystone/registry.reg";
}

}  // namespace

std::unique_ptr<Registry> OpenMachineRegistry() { return OpenRegistryFile(MachineRegistryPath()); }

}  // namespace quaystone
