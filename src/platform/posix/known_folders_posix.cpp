#include <stdlib.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/error.h"
#include "platform/known_folders.h"
#include "platform/paths.h"
#include "platform/posix/user_config_folder.h"

namespace quaystone {
namespace {

std::array<std::optional<std::string>, 3>& Overrides() {
  static std::array<std::optional<std::string>, 3> overrides;
  return overrides;
}

std::string ApplicationDataFolder() {
  if (const char* appdata = std::getenv("APPDATA"); appdata && *appdata) return appdata;
  return UserConfigFolder();
}

std::string TemporaryFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  return error ? std::string("/tmp") : FromFsPath(folder);
}

std::string ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw Error("Cannot find the program's own folder: /proc/self/exe: " + error.message());
  return FromFsPath(program.parent_path());
}

std::string WithoutTrailingDelimiter(std::string folder) {
  return folder.size() > 1 ? ExcludeTrailingPathDelimiter(folder) : folder;
}

}  // namespace

std::string GetKnownFolder(KnownFolder folder) {
  if (const auto& override_path = Overrides()[static_cast<std::size_t>(folder)]) {
    return WithoutTrailingDelimiter(*override_path);
  }
  switch (folder) {
    case KnownFolder::ApplicationData:
      return WithoutTrailingDelimiter(ApplicationDataFolder());
    case KnownFolder::Temporary:
      return WithoutTrailingDelimiter(TemporaryFolder());
    case KnownFolder::Executable:
      return WithoutTrailingDelimiter(ExecutableFolder());
  }
  return {};
}

void OverrideKnownFolder(KnownFolder folder, std::optional<std::string> path) {
  Overrides()[static_cast<std::size_t>(folder)] = std::move(path);
}

std::string CreateUniqueTemporaryFile(std::string_view prefix, std::string_view extension) {
  const std::string folder = GetKnownFolder(KnownFolder::Temporary);
  std::string name_template =
      IncludeTrailingPathDelimiter(folder) + std::string(prefix) + "XXXXXX" + std::string(extension);
  const int descriptor = ::mkstemps(name_template.data(), static_cast<int>(extension.size()));
  if (descriptor < 0) {
    throw Error("Cannot create a temporary file in " + folder + ": " + std::strerror(errno));
  }
  ::close(descriptor);
  return name_template;
}

}  // namespace quaystone
