#include "cli/cli_session.h"

#include <filesystem>

#include "base/error.h"
#include "platform/environment.h"
#include "platform/paths.h"

namespace quaystone {

CliSession::CliSession(const CliEnvironment& environment)
    : registry_name_(environment.open_registry ? "the registry given to the command line"
                                               : MachineRegistryName()),
      registry_(environment.open_registry ? environment.open_registry() : OpenMachineRegistry()),
      installer_(std::make_unique<TDxInstaller>(*registry_)) {}

// The installer refers to the registry, so it goes first.
CliSession::~CliSession() { installer_.reset(); }

void CliSession::NoteWhenNoIDE(std::ostream& err) const {
  if (installer_->IDEs().Count() > 0) return;
  const std::string app_data = GetProcessVariable("APPDATA");
  err << "No IDE was found in " << registry_name_ << "; "
      << (app_data.empty() ? "APPDATA is not set." : "APPDATA is " + app_data + ".") << std::endl;
}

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
