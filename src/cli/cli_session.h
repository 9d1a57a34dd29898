#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "cli/cli.h"
#include "engine/dx_installer.h"
#include "platform/registry.h"

namespace quaystone {

// The registry and the installer that a command works with: the IDEs detected
// and the profile loaded, as the desktop program has them at start.
class CliSession {
 public:
  explicit CliSession(const CliEnvironment& environment);
  ~CliSession();
  CliSession(const CliSession&) = delete;
  CliSession& operator=(const CliSession&) = delete;

  TDxInstaller& Installer() { return *installer_; }
  // When no IDE was detected, says on err which registry was read and whether
  // APPDATA (where the IDEs' option files are looked for) is set.
  void NoteWhenNoIDE(std::ostream& err) const;

 private:
  std::string registry_name_;
  std::unique_ptr<Registry> registry_;
  std::unique_ptr<TDxInstaller> installer_;
};

// The installation file directory that --dir names, as an absolute folder
// without a trailing delimiter. Raises an Error naming it when it is not a folder.
std::string InstallFileDirArgument(const std::string& dir);

}  // namespace quaystone
