#include "sandbox/sandbox_ide_layout.h"

#include <string_view>
#include <vector>

#include "base/error.h"
#include "platform/paths.h"
#include "sandbox/sandbox_files.h"

namespace quaystone::sandbox_detail {

namespace {

struct KindTraits {
  SandboxIde::Kind kind;
  const char* family_key;
  const char* version_key;
  std::vector<std::string_view> root;  // below the machine root
  const char* package_version;
  const char* package_suffix;
  std::vector<std::string_view> common_folder;  // below the machine root; none for Delphi 7
};

const KindTraits& TraitsOf(SandboxIde::Kind kind) {
  static const KindTraits traits[] = {
      {SandboxIde::Delphi7,
       "SOFTWARE\\Borland\\Delphi",
       "7.0",
       {"Program Files", "Borland", "Delphi7"},
       "70",
       "D7",
       {}},
      {SandboxIde::RadStudioXE2,
       "SOFTWARE\\Embarcadero\\BDS",
       "9.0",
       {"Program Files", "Embarcadero", "RAD Studio", "9.0"},
       "160",
       "RS16",
       {"Users", "Public", "Documents", "RAD Studio", "9.0"}},
      {SandboxIde::RadStudio102,
       "SOFTWARE\\Embarcadero\\BDS",
       "19.0",
       {"Program Files", "Embarcadero", "Studio", "19.0"},
       "250",
       "RS25",
       {"Users", "Public", "Documents", "Embarcadero", "Studio", "19.0"}},
  };
  for (const KindTraits& entry : traits) {
    if (entry.kind == kind) return entry;
  }
  throw Error("Unknown sandbox IDE kind " + std::to_string(static_cast<int>(kind)));
}

std::string BelowRoot(const std::string& machine_root, const std::vector<std::string_view>& parts) {
  std::string path = machine_root;
  for (std::string_view part : parts) path = JoinPath({path, part});
  return path;
}

}  // namespace

IdeLayout LayoutIde(const SandboxIde& ide, const std::string& machine_root,
                    const std::string& app_data_folder) {
  const KindTraits& traits = TraitsOf(ide.kind);
  IdeLayout layout;
  layout.ide = ide;
  layout.bds = ide.kind != SandboxIde::Delphi7;
  if (!layout.bds && (ide.win64 || ide.cpp_builder)) {
    throw Error("Delphi 7 has neither a 64-bit compiler nor C++Builder: clear win64 and cpp_builder");
  }
  layout.version_key = traits.version_key;
  layout.registry_key = std::string(traits.family_key) + "\\" + layout.version_key;
  layout.root = IncludeTrailingPathDelimiter(BelowRoot(machine_root, traits.root));
  layout.package_version = traits.package_version;
  layout.package_suffix = traits.package_suffix;
  if (layout.bds) {
    layout.root_variable = "$(BDS)";
    layout.executable = "bds.exe";
    layout.common_folder = BelowRoot(machine_root, traits.common_folder);
    layout.env_options_file =
        JoinPath({app_data_folder, "Embarcadero", "BDS", layout.version_key, "EnvOptions.proj"});
  } else {
    layout.root_variable = "$(DELPHI)";
    layout.executable = "delphi32.exe";
  }
  return layout;
}

std::vector<std::string> RuntimeLibraryFolders(const IdeLayout& layout) {
  if (!layout.bds) return {layout.root + "Lib"};
  std::vector<std::string> folders = {JoinPath({layout.root, "lib", "win32", "release"})};
  if (layout.ide.win64) folders.push_back(JoinPath({layout.root, "lib", "win64", "release"}));
  return folders;
}

}  // namespace quaystone::sandbox_detail
