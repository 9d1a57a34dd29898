/*
 * Runs one install of the core component against a sandbox machine in a temporary folder: the
 * known folders are redirected, the installer works on the sandbox's registry file, and the
 * progress texts it sends are the evidence that the run went through.
 */
#include <gtest/gtest.h>

#include "engine/dx_installer.h"
#include "platform/known_folders.h"
#include "platform/registry_file.h"
#include "sandbox/sandbox.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

TEST(InstallSmoke, InstallsTheCoreIntoRadStudio102) {
  testing::TempDir dir;
  SandboxOptions options;
  options.root = dir.path();
  options.ides = {SandboxIde{SandboxIde::RadStudio102, true, true, {}}};
  const Sandbox sandbox = BuildSandbox(options);
  // Both overrides stay in force until they are set to std::nullopt, which the last two lines do.
  OverrideKnownFolder(KnownFolder::ApplicationData, sandbox.app_data_folder);
  OverrideKnownFolder(KnownFolder::Executable, dir.path());
  const auto registry = OpenRegistryFile(sandbox.registry_file);

  TDxInstaller installer(*registry);
  std::vector<std::string> log;
  installer.SetOnUpdateProgressState([&](const std::string& text) { log.push_back(text); });
  installer.SetInstallFileDir(sandbox.vendor_folder);
  ASSERT_EQ(installer.IDEs().Count(), 1);
  auto* ide = installer.IDEs().Installations(0);
  // Switching off the other components limits the run to the core, whose own state stays as the
  // installer set it.
  for (auto& component : *installer.GetComponents(ide)) {
    if (component->Profile().ComponentName() != "ExpressCore Library") component->SetState(dxcsNotInstall);
  }
  installer.SetOptions(ide, {dxioAddBrowsingPath, dxioCompileWin64Library, dxioInstallToCppBuilder});
  installer.Install({ide});
  for (const auto& line : log) std::cout << line << "\n";
  EXPECT_EQ(log.back(), "Finished!");
  EXPECT_EQ(std::count(log.begin(), log.end(), "Error."), 0);
  OverrideKnownFolder(KnownFolder::ApplicationData, std::nullopt);
  OverrideKnownFolder(KnownFolder::Executable, std::nullopt);
}

}  // namespace
}  // namespace quaystone
