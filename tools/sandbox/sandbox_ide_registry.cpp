/*
 * Writes the registry entries that one IDE would have on a real machine, taking every path and
 * name from an IdeLayout. The machine hive gets the root folder and the executable; the user hive
 * gets known packages, library paths and, depending on the layout's flags, C++ paths, 64-bit IDE
 * lists and a package cache. Paths are stored with the layout's root variable in front, not
 * expanded, except in the machine key. The newer IDEs take their path lists from
 * BdsPlatformPathLists, which EnvOptions.proj has to agree with.
 */
#include <string>
#include <string_view>
#include <vector>

#include "platform/paths.h"
#include "platform/registry_file.h"
#include "sandbox/sandbox_files.h"
#include "sandbox/sandbox_ide_layout.h"

namespace quaystone::sandbox_detail {
namespace {

// One design-time package. Folder and file become part of a value's name in the registry, and the
// description becomes that value's data.
struct KnownPackage {
  std::string bin;  // "bin" or "Bin": real machines have both
  std::string file;
  std::string description;
};

// Each value in this file is wrapped here, so all of them are written with the String type.
RegistryValue Text(std::string_view text) { return {RegistryValueType::String, std::string(text), 0}; }

// The order matters: AddUserKey caches the first two entries, so the two unconditional packages
// must stay in front. With package version "250" the first file is dclstd250.bpl.
std::vector<KnownPackage> KnownPackages(const IdeLayout& layout) {
  const std::string& v = layout.package_version;
  const SandboxLibraries& libraries = layout.ide.libraries;
  const std::string vendor = layout.bds ? "Embarcadero" : "Borland";
  std::vector<KnownPackage> packages = {
      {"Bin", "dclstd" + v + ".bpl", vendor + " Standard Components"},
      {"bin", "dcldb" + v + ".bpl", vendor + " Database Components"},
  };
  if (layout.bds) packages.push_back({"bin", "dclIndyCore" + v + ".bpl", "Indy 10 Core Design Time"});
  if (libraries.ibx) {
    packages.push_back({"Bin", "dclib" + v + ".bpl", vendor + " InterBase Express Components"});
  }
  if (libraries.teechart) {
    // TeeChart's design package is spelled in other capitals from XE2 on.
    packages.push_back(
        {"bin", (layout.bds ? "dclTee9" : "dcltee") + v + ".bpl", "TeeChart Standard Components"});
  }
  if (libraries.firedac) packages.push_back({"Bin", "dclFireDAC" + v + ".bpl", "FireDAC Components"});
  if (libraries.bde) packages.push_back({"bin", "dclbde" + v + ".bpl", vendor + " BDE DB Components"});
  return packages;
}

// Each inner list holds the folder parts of one path below the root variable. The lists {"Lib"}
// and {"Bin"} on Delphi 7 give two paths, both starting with $(DELPHI), with one semicolon between
// them.
std::string Paths(const IdeLayout& layout,
                  std::initializer_list<std::initializer_list<std::string_view>> lists) {
  std::string text;
  for (const auto& parts : lists) {
    if (!text.empty()) text += ';';
    std::string path = layout.root_variable;
    for (std::string_view part : parts) path = JoinPath({path, part});
    text += path;
  }
  return text;
}

void AddMachineKey(RegistryFile& registry, const IdeLayout& layout) {
  constexpr RegistryHive kMachine = RegistryHive::LocalMachine;
  const std::string& key = layout.registry_key;
  registry.WriteValue(kMachine, key, "RootDir", Text(layout.root));
  registry.WriteValue(kMachine, key, "App", Text(JoinPath({layout.root, "bin", layout.executable})));
  registry.WriteValue(kMachine, key, "Edition", Text("Architect"));
  registry.WriteValue(kMachine, key, "InstallLanguage", Text("English"));
  // Delphi 7 gets no Personalities key.
  if (!layout.bds) return;
  const std::string personalities = key + "\\Personalities";
  registry.WriteValue(kMachine, personalities, "", Text("Embarcadero RAD Studio"));
  registry.WriteValue(kMachine, personalities, "Delphi.Win32", Text("Delphi"));
  if (layout.ide.cpp_builder) registry.WriteValue(kMachine, personalities, "BCB", Text("C++Builder"));
}

// Writes one library section in one of three shapes, chosen by the layout's flags. Only the last
// shape, for XE2 and later, looks at the platform.
void AddLibrarySection(RegistryFile& registry, const IdeLayout& layout, const std::string& section,
                       const std::string& platform) {
  constexpr RegistryHive kUser = RegistryHive::CurrentUser;
  const std::string key = layout.registry_key + "\\" + section;
  // This test must come before the one for library_section, which is set for Delphi 7 too; the
  // other way round, Delphi 7 would get the RAD Studio 2006 lists.
  if (!layout.bds) {
    registry.WriteValue(kUser, key, "Search Path",
                        Text(Paths(layout, {{"Lib"}, {"Bin"}, {"Imports"}, {"Projects", "Bpl"}})));
    registry.WriteValue(kUser, key, "Browsing Path",
                        Text(Paths(layout, {{"Source", "Vcl"},
                                            {"Source", "Rtl", "Common"},
                                            {"Source", "Rtl", "Sys"},
                                            {"Source", "Toolsapi"}})));
    registry.WriteValue(kUser, key, "Package DPL Output", Text(Paths(layout, {{"Projects", "Bpl"}})));
    registry.WriteValue(kUser, key, "Package DCP Output", Text(Paths(layout, {{"Projects", "Bpl"}})));
    return;
  }
  if (layout.library_section) {
    // RAD Studio 2006 keeps its package outputs below the projects folder.
    const std::string projects_bpl = JoinPath({"$(BDSPROJECTSDIR)", "Bpl"});
    // The projects folder hangs below a variable of its own, while Paths puts the root variable
    // before each path, so this entry is appended by hand.
    registry.WriteValue(
        kUser, key, "Search Path",
        Text(Paths(layout, {{"lib"}, {"Bin"}, {"Imports"}, {"Lib", "Indy10"}}) + ";" + projects_bpl));
    registry.WriteValue(kUser, key, "Browsing Path",
                        Text(Paths(layout, {{"source", "Win32", "vcl"},
                                            {"source", "Win32", "rtl", "common"},
                                            {"source", "Win32", "rtl", "sys"}})));
    registry.WriteValue(kUser, key, "Package DPL Output", Text(projects_bpl));
    registry.WriteValue(kUser, key, "Package DCP Output", Text(projects_bpl));
    return;
  }
  // Win32 outputs go straight into Bpl and Dcp, other platforms into a subfolder. The text
  // $(Platform) is stored as it stands, so a Win64 section ends in the variable and not in
  // "Win64".
  const std::string suffix = platform == "Win32" ? "" : std::string(1, PathDelim) + "$(Platform)";
  // The IDE writes its lists to the registry and to EnvOptions.proj alike.
  const BdsPathLists lists = BdsPlatformPathLists(layout, platform);
  registry.WriteValue(kUser, key, "Search Path", Text(lists.delphi_library));
  registry.WriteValue(kUser, key, "Browsing Path", Text(lists.delphi_browsing));
  registry.WriteValue(kUser, key, "Package DPL Output", Text(JoinPath({"$(BDSCOMMONDIR)", "Bpl"}) + suffix));
  registry.WriteValue(kUser, key, "Package DCP Output", Text(JoinPath({"$(BDSCOMMONDIR)", "Dcp"}) + suffix));
}

void AddUserKey(RegistryFile& registry, const IdeLayout& layout) {
  constexpr RegistryHive kUser = RegistryHive::CurrentUser;
  const std::string& key = layout.registry_key;
  for (const KnownPackage& package : KnownPackages(layout)) {
    // The whole path is the name of the value, for example $(BDS), bin and dcldb250.bpl joined, so
    // two packages with the same folder and file would share one value.
    const std::string name = JoinPath({layout.root_variable, package.bin, package.file});
    registry.WriteValue(kUser, key + "\\Known Packages", name, Text(package.description));
  }
  // Newer IDEs have a section per platform below Library, and Win64 only if the option is on. The
  // old ones have the single section Library, where the platform argument goes unused.
  if (!layout.library_section) {
    AddLibrarySection(registry, layout, "Library\\Win32", "Win32");
    if (layout.ide.win64) AddLibrarySection(registry, layout, "Library\\Win64", "Win64");
  } else {
    AddLibrarySection(registry, layout, "Library", "Win32");
  }
  // LayoutIde refuses cpp_builder for Delphi 7 and RAD Studio 2006, so a layout made by it comes
  // here only with per-platform path lists.
  if (layout.ide.cpp_builder) {
    // A section per platform, as for the Delphi lists.
    for (const char* platform : {"Win32", "Win64"}) {
      if (std::string_view(platform) == "Win64" && !layout.ide.win64) continue;
      const std::string paths = key + "\\C++\\Paths\\" + platform;
      const BdsPathLists lists = BdsPlatformPathLists(layout, platform);
      registry.WriteValue(kUser, paths, "LibraryPath", Text(lists.cbuilder_library));
      registry.WriteValue(kUser, paths, "BrowsingPath", Text(lists.cbuilder_browsing));
    }
  }
  // Only the key is created here, without values.
  registry.CreateKey(kUser, key + "\\Environment Variables");
  if (layout.ide.ide64) {
    // The 64-bit IDE's own lists, with its own design packages from bin64;
    // its environment variables of its own from RAD Studio 13 on.
    for (const KnownPackage& package : KnownPackages(layout)) {
      // The folder is always bin64 here, so the "Bin" or "bin" of the package entry is dropped;
      // file names and descriptions are the same as in the 32-bit list.
      const std::string name = JoinPath({layout.root_variable, "bin64", package.file});
      registry.WriteValue(kUser, key + "\\Known Packages x64", name, Text(package.description));
    }
    registry.CreateKey(kUser, key + "\\Disabled Packages x64");
    if (layout.ide.kind == SandboxIde::RadStudio13)
      registry.CreateKey(kUser, key + "\\Environment Variables x64");
  }
  if (layout.bds) {
    // The IDE caches what it learnt of its first packages.
    const std::vector<KnownPackage> packages = KnownPackages(layout);
    // The fixed count needs no size check because KnownPackages starts with two entries that
    // depend on no option.
    for (std::size_t index = 0; index < 2; ++index) {
      // The cache is keyed by the bare file name, for example dclstd250.bpl, unlike Known
      // Packages, which uses the path with its root variable.
      const std::string entry = key + "\\Package Cache\\" + packages[index].file;
      registry.WriteValue(kUser, entry, "Description", Text(packages[index].description));
      registry.CreateKey(kUser, entry + "\\Units");
    }
  }
}

}  // namespace

void AddUserShellFolders(RegistryFile& registry, const std::string& documents_folder) {
  registry.WriteValue(RegistryHive::CurrentUser,
                      "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", "Personal",
                      Text(documents_folder));
}

// Both halves use the same key path but in different hives, so neither depends on the other having
// run.
void AddIdeToRegistry(RegistryFile& registry, const IdeLayout& layout) {
  AddMachineKey(registry, layout);
  AddUserKey(registry, layout);
}

}  // namespace quaystone::sandbox_detail
