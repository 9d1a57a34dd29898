#pragma once

#include <string>
#include <vector>

#include "sandbox/sandbox.h"

namespace quaystone {
class RegistryFile;
}

namespace quaystone::sandbox_detail {

// Where and under which names one IDE of a sandbox lives.
struct IdeLayout {
  SandboxIde ide;
  // The RAD Studio family.
  bool bds = false;
  // Settings in the registry's "Library" section alone, no EnvOptions.proj
  // and no rsvars.bat: Delphi 7 and RAD Studio 2006.
  bool library_section = false;
  // Below the hive, for example "SOFTWARE\Borland\Delphi\7.0".
  std::string registry_key;
  std::string version_key;
  // The root folder with its trailing delimiter.
  std::string root;
  // How the IDE stores paths below its root: "$(DELPHI)" or "$(BDS)".
  std::string root_variable;
  // The number in the names of the IDE's own packages, for example "250".
  std::string package_version;
  // The suffix of the vendor's package names, for example "RS25".
  std::string package_suffix;
  std::string executable;
  // BDSCOMMONDIR: where the IDE puts package outputs. Empty for Delphi 7
  // and RAD Studio 2006.
  std::string common_folder;
  // The user's EnvOptions.proj. Empty for Delphi 7 and RAD Studio 2006.
  std::string env_options_file;
};

// The layout of the IDE inside the machine folder; raises an Error for an
// option that the IDE cannot have (Win64 or C++Builder on Delphi 7).
IdeLayout LayoutIde(const SandboxIde& ide, const std::string& machine_root,
                    const std::string& app_data_folder);

// The IDE's own run-time library folders, one per platform it builds for:
// lib/win32/release (and lib/win64/release) from RAD Studio XE2 on, Lib for
// Delphi 7.
std::vector<std::string> RuntimeLibraryFolders(const IdeLayout& layout);

// The IDE's bin folder with the compiler simulator under the names of the
// IDE's tools and executable, its rsvars.bat and its lib folders with the
// IDE's own .dcp files.
void WriteIdeFolders(const IdeLayout& layout, const std::string& compiler, const std::string& machine_root);

// The IDE's machine-wide key (root folder, executable, personalities) and its
// per-user settings: known packages, library paths, package cache.
void AddIdeToRegistry(RegistryFile& registry, const IdeLayout& layout);

// The user's documents folder, where Windows records it ("Personal" of the
// shell folders): the early RAD Studio versions keep projects below it.
void AddUserShellFolders(RegistryFile& registry, const std::string& documents_folder);

// The path lists that a RAD Studio keeps for a target platform, the same in
// its registry and its EnvOptions.proj, as the IDE writes them to both.
struct BdsPathLists {
  std::string delphi_library;
  std::string delphi_browsing;
  std::string cbuilder_library;  // empty without C++Builder
  std::string cbuilder_browsing;
};
BdsPathLists BdsPlatformPathLists(const IdeLayout& layout, const std::string& platform);

// EnvOptions.proj as the IDE writes it.
std::string EnvOptionsFileText(const IdeLayout& layout);

}  // namespace quaystone::sandbox_detail
