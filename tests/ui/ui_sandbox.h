#pragma once

#include <QApplication>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/known_folders.h"
#include "platform/registry_file.h"
#include "sandbox/sandbox.h"
#include "support/temp_dir.h"
#include "ui/application_start.h"

namespace quaystone::testing {

// Five components of the catalogue, the first four of them base libraries,
// so that runs over three IDEs stay short.
inline constexpr const char* kSmallProfile =
    "[ExpressCore Library]\r\nRequiredPackages = dxCore, dcldxCore\r\nIsBase = 1\r\n\r\n"
    "[ExpressGDI+ Library]\r\nRequiredPackages = dxGDIPlus\r\nIsBase = 1\r\n\r\n"
    "[XP Theme Manager]\r\nRequiredPackages = dxTheme\r\nIsBase = 1\r\n\r\n"
    "[ExpressLibrary]\r\nRequiredPackages = cxLibrary, dclcxLibrary\r\nIsBase = 1\r\n\r\n"
    "[ExpressFlowChart]\r\nRequiredPackages = dxFlowChart, dcldxFlowChart\r\n";

// A sandbox machine for the windows: its registry, application-data folder,
// the program's folder (with a small custom profile on request) and a
// temporary folder of its own. The overrides go with the object.
class UiSandbox {
 public:
  explicit UiSandbox(SandboxOptions options = {}, bool small_profile = true) {
    options.root = dir_ / "machine";
    sandbox_ = BuildSandbox(options);
    program_folder_ = dir_ / "program";
    temp_folder_ = dir_ / "temp";
    WriteFile(temp_folder_ + "/.keep", "");
    if (small_profile) {
      WriteFile(program_folder_ + "/Profile.ini", kSmallProfile);
    } else {
      WriteFile(program_folder_ + "/.keep", "");
    }
    OverrideKnownFolder(KnownFolder::ApplicationData, sandbox_.app_data_folder);
    OverrideKnownFolder(KnownFolder::Executable, program_folder_);
    OverrideKnownFolder(KnownFolder::Temporary, temp_folder_);
    registry_ = OpenRegistryFile(sandbox_.registry_file);
    InitialApplication();
  }
  ~UiSandbox() {
    OverrideKnownFolder(KnownFolder::ApplicationData, std::nullopt);
    OverrideKnownFolder(KnownFolder::Executable, std::nullopt);
    OverrideKnownFolder(KnownFolder::Temporary, std::nullopt);
  }
  UiSandbox(const UiSandbox&) = delete;
  UiSandbox& operator=(const UiSandbox&) = delete;

  const Sandbox& sandbox() const { return sandbox_; }
  Registry& registry() { return *registry_; }
  const std::string& program_folder() const { return program_folder_; }
  const std::string& temp_folder() const { return temp_folder_; }
  const TempDir& dir() const { return dir_; }

 private:
  TempDir dir_;
  Sandbox sandbox_;
  std::string program_folder_;
  std::string temp_folder_;
  std::unique_ptr<Registry> registry_;
};

}  // namespace quaystone::testing
