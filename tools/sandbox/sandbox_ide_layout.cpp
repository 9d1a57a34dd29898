/*
 * Turns an IDE kind and its options into the folders, registry names and version strings that
 * describe one installed IDE. A static table holds the facts per kind; LayoutIde finds the row,
 * refuses options that the kind cannot have, then joins the row's folder parts below the machine
 * root. RuntimeLibraryFolders works from the finished layout alone, so it relies on the flags and
 * the trailing delimiter that LayoutIde sets.
 */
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

constexpr const char* kEmbarcaderoBds = "SOFTWARE\\Embarcadero\\BDS";

// Where RAD Studio 10.2 and later put their root folder and their common folder.
std::vector<std::string_view> StudioRoot(std::string_view program_files, std::string_view version) {
  // The views point at the caller's text and end up in a table that lives as long as the program,
  // so pass only string literals.
  return {program_files, "Embarcadero", "Studio", version};
}
std::vector<std::string_view> StudioCommonFolder(std::string_view version) {
  return {"Users", "Public", "Documents", "Embarcadero", "Studio", version};
}

const KindTraits& TraitsOf(SandboxIde::Kind kind) {
  // Built on the first call and never destroyed before program exit, so handing out a reference to
  // a row is sound. Rows are found by kind; their order has no effect.
  static const KindTraits traits[] = {
      {SandboxIde::Delphi7,
       "SOFTWARE\\Borland\\Delphi",
       "7.0",
       {"Program Files", "Borland", "Delphi7"},
       "70",
       "D7",
       {}},
      {SandboxIde::RadStudioXE2,
       kEmbarcaderoBds,
       "9.0",
       {"Program Files", "Embarcadero", "RAD Studio", "9.0"},
       "160",
       "RS16",
       {"Users", "Public", "Documents", "RAD Studio", "9.0"}},
      {SandboxIde::RadStudio102, kEmbarcaderoBds, "19.0", StudioRoot("Program Files", "19.0"), "250", "RS25",
       StudioCommonFolder("19.0")},
      {SandboxIde::RadStudio12, kEmbarcaderoBds, "23.0", StudioRoot("Program Files (x86)", "23.0"), "290",
       "RS29", StudioCommonFolder("23.0")},
      {SandboxIde::RadStudio13, kEmbarcaderoBds, "37.0", StudioRoot("Program Files (x86)", "37.0"), "370",
       "RS37", StudioCommonFolder("37.0")},
      {SandboxIde::RadStudio2006,
       "SOFTWARE\\Borland\\BDS",
       "4.0",
       {"Program Files", "Borland", "BDS", "4.0"},
       "100",
       "RS10",
       {}},
  };

  for (const KindTraits& entry : traits) {
    if (entry.kind == kind) return entry;
  }
  // A new enumerator ends here until it gets a row of its own.
  throw Error("Unknown sandbox IDE kind " + std::to_string(static_cast<int>(kind)));
}

// Without parts this returns the machine root itself, not an empty path, so LayoutIde must not
// call it for the kinds without a common folder.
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
  // The two flags make three families: Delphi 7 has only library_section, RAD Studio 2006 has
  // both, and XE2 and later have only bds.
  layout.bds = ide.kind != SandboxIde::Delphi7;
  layout.library_section = ide.kind == SandboxIde::Delphi7 || ide.kind == SandboxIde::RadStudio2006;
  if (layout.library_section && (ide.win64 || ide.cpp_builder)) {
    throw Error(ide.kind == SandboxIde::Delphi7
                    ? "Delphi 7 has neither a 64-bit compiler nor C++Builder: clear win64 and cpp_builder"
                    : "The sandbox makes RAD Studio 2006 without a 64-bit compiler and without C++Builder: "
                      "clear win64 and cpp_builder");
  }
  const bool ide64_kind = ide.kind == SandboxIde::RadStudio12 || ide.kind == SandboxIde::RadStudio13;
  // Kind and win64 must both fit: ide64 is refused on RadStudioXE2, and also on RadStudio12 while
  // win64 is off.
  if (ide.ide64 && (!ide64_kind || !ide.win64)) {
    throw Error("Only RAD Studio 12 and 13 with Win64 have the 64-bit IDE: clear ide64 or set win64");
  }
  layout.version_key = traits.version_key;
  layout.registry_key = std::string(traits.family_key) + "\\" + layout.version_key;
  // RuntimeLibraryFolders appends "Lib" straight to this text, so the delimiter must be there.
  layout.root = IncludeTrailingPathDelimiter(BelowRoot(machine_root, traits.root));
  layout.package_version = traits.package_version;
  layout.package_suffix = traits.package_suffix;
  if (layout.bds) {
    layout.root_variable = "$(BDS)";
    layout.executable = "bds.exe";
  }
  // RAD Studio 2006 passes neither branch: it keeps the $(BDS) names set above, and its common
  // folder and EnvOptions.proj path stay empty.
  if (layout.bds && !layout.library_section) {
    layout.common_folder = BelowRoot(machine_root, traits.common_folder);
    layout.env_options_file =
        JoinPath({app_data_folder, "Embarcadero", "BDS", layout.version_key, "EnvOptions.proj"});
  } else if (!layout.bds) {
    layout.root_variable = "$(DELPHI)";
    layout.executable = "delphi32.exe";
  }
  return layout;
}

std::vector<std::string> RuntimeLibraryFolders(const IdeLayout& layout) {
  // The capitals differ between the two old IDEs, which matters on a case-sensitive file system.
  if (!layout.bds) return {layout.root + "Lib"};
  if (layout.library_section) return {layout.root + "lib"};
  std::vector<std::string> folders = {JoinPath({layout.root, "lib", "win32", "release"})};
  if (layout.ide.win64) folders.push_back(JoinPath({layout.root, "lib", "win64", "release"}));
  return folders;
}

}  // namespace quaystone::sandbox_detail
