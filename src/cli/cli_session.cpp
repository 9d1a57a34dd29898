#include "cli/cli_session.h"

#include <filesystem>

#include "base/error.h"
#include "platform/paths.h"

namespace quaystone {

CliSession::CliSession(const CliEnvironment& environment)
    : registry_(environment.open_registry ? environment.open_registry() : OpenMachineRegistry()),
      installer_(std::make_unique<TDxInstaller>(*registry_)) {}

// The installer refers to the registry, so it goes first.
CliSession::~CliSession() { installer_.reset(); }

std::string InstallFileDirArgument(const std::string& dir) {
  if (!DirectoryExists(dir)) throw Error("The installation file directory is not a folder: " + dir);
  // The folder goes into the IDEs' settings ("DXVCL"), so a relative one must
  // not depend on where the command ran.
  std::error_code ignored;
  const std::filesystem::path absolute = std::filesystem::absolute(ToFsPath(dir), ignored).lexically_normal();
  const std::string folder = FromFsPath(absolute);
  return folder.size() > 1 ? ExcludeTrailingPathDelimiter(folder) : folder;
}

}  // namespace quaystone
