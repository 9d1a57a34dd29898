/*
 * Locates the application data, temporary and program folders and creates uniquely named temporary
 * files. CreateUniqueTemporaryFile takes its folder from GetKnownFolder rather than calling
 * TemporaryFolder itself.
 */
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
#include "platform/known_folders_system.h"
#include "platform/paths.h"
#include "platform/posix/user_config_folder.h"

namespace quaystone {

std::string known_folders_system::ApplicationDataFolder() {
  // An APPDATA that is set but empty counts as unset.
  if (const char* appdata = std::getenv("APPDATA"); appdata && *appdata) return appdata;
  return UserConfigFolder();
}

std::string known_folders_system::TemporaryFolder() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  return error ? std::string("/tmp") : FromFsPath(folder);
}

std::string known_folders_system::ExecutableFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw Error("Cannot find the program's own folder: /proc/self/exe: " + error.message());
  return FromFsPath(program.parent_path());
}

std::string known_folders_system::WithoutTrailingDelimiter(std::string folder) {
  // One-character paths skip the strip, so the root "/" stays "/".
  return folder.size() > 1 ? ExcludeTrailingPathDelimiter(folder) : folder;
}

std::string CreateUniqueTemporaryFile(std::string_view prefix, std::string_view extension) {
  const std::string folder = GetKnownFolder(KnownFolder::Temporary);
  std::string name_template =
      IncludeTrailingPathDelimiter(folder) + std::string(prefix) + "XXXXXX" + std::string(extension);
  // mkstemps overwrites the six X's in name_template itself and needs the extension's length to
  // find them: "ab" and ".txt" may give abQ3x9Zk.txt. The file is created empty and stays for the
  // caller after the descriptor closes.
  const int descriptor = ::mkstemps(name_template.data(), static_cast<int>(extension.size()));
  if (descriptor < 0) {
    throw Error("Cannot create a temporary file in " + folder + ": " + std::strerror(errno));
  }
  ::close(descriptor);
  return name_template;
}

}  // namespace quaystone
