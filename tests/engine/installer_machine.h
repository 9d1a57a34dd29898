#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/dx_installer.h"
#include "platform/known_folders.h"
#include "platform/paths.h"
#include "platform/registry_file.h"
#include "sandbox/sandbox.h"
#include "support/native_path.h"
#include "support/temp_dir.h"

namespace quaystone::testing {

// A sandbox machine in a temporary folder with the known folders pointed at
// it: the application data of the sandbox, and an executable folder of its own
// that holds a custom Profile.ini only when a test writes one. The installer
// is created on first use, so that a test can change the registry or the
// profile before.
class InstallerMachine {
 public:
  explicit InstallerMachine(SandboxOptions options = {}) {
    options.root = dir / "machine";
    sandbox = BuildSandbox(options);
    exe_folder = dir / "exe";
    WriteFile(exe_folder + PathDelim + "placeholder.txt", "");
    OverrideKnownFolder(KnownFolder::ApplicationData, sandbox.app_data_folder);
    OverrideKnownFolder(KnownFolder::Executable, exe_folder);
    registry = OpenRegistryFile(sandbox.registry_file);
  }
  ~InstallerMachine() {
    installer.reset();
    OverrideKnownFolder(KnownFolder::ApplicationData, std::nullopt);
    OverrideKnownFolder(KnownFolder::Executable, std::nullopt);
  }
  InstallerMachine(const InstallerMachine&) = delete;
  InstallerMachine& operator=(const InstallerMachine&) = delete;

  // Takes the place of the built-in catalogue for installers created after.
  void WriteProfile(const std::string& text) const {
    WriteFile(exe_folder + PathDelim + "Profile.ini", text);
  }

  TDxInstaller& Installer() {
    if (!installer) installer = std::make_unique<TDxInstaller>(*registry);
    return *installer;
  }
  TJclBorRADToolInstallation* IDE(int index) { return Installer().IDEs().Installations(index); }

  TDxComponent& Component(TJclBorRADToolInstallation* ide, const std::string& name) {
    for (auto& component : *Installer().GetComponents(ide)) {
      if (component->Profile().ComponentName() == name) return *component;
    }
    throw std::runtime_error("no component " + name);
  }

  // Leaves only the named components selected.
  void SelectOnly(TJclBorRADToolInstallation* ide, const std::vector<std::string>& names) {
    for (auto& component : *Installer().GetComponents(ide)) {
      bool wanted = false;
      for (const std::string& name : names) wanted = wanted || component->Profile().ComponentName() == name;
      if (!wanted) component->SetState(dxcsNotInstall);
    }
  }

  TempDir dir;
  Sandbox sandbox;
  std::string exe_folder;
  std::unique_ptr<Registry> registry;
  std::unique_ptr<TDxInstaller> installer;
};

// One RAD Studio 10.2 without optional libraries, with or without the
// built-in vendor tree.
inline SandboxOptions OneRadStudio(bool vendor_tree, bool win64 = false, bool cpp_builder = false) {
  SandboxOptions options;
  options.ides = {SandboxIde{SandboxIde::RadStudio102, win64, cpp_builder, {false, false, false, false}}};
  options.vendor_tree = vendor_tree;
  return options;
}

}  // namespace quaystone::testing
