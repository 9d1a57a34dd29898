#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/paths.h"
#include "platform/posix/user_config_folder.h"

namespace quaystone {
namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

}  // namespace

std::string UserConfigFolder() {
  // A relative XDG_CONFIG_HOME is to be ignored, as the XDG base directory rules say.
  if (std::string config = Variable("XDG_CONFIG_HOME"); !config.empty() && config.front() == '/')
    return config;
  std::string home = Variable("HOME");
  if (home.empty()) {
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir) home = user->pw_dir;
  }
  return home.empty() ? std::string() : IncludeTrailingPathDelimiter(home) + ".config";
}

}  // namespace quaystone
