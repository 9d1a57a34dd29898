#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dx_installer.h"
#include "installations/env_options.h"
#include "platform/known_folders.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/registry_file.h"
#include "sandbox/sandbox.h"
#include "support/native_path.h"
#include "support/temp_dir.h"
#include "util/file_routines.h"

namespace quaystone::testing {

// A catalogue of two components: the core (a runtime and a design-time
// package) and the GDI+ library (one package).
inline constexpr const char* kCoreAndGdiPlusProfile =
    "[ExpressCore Library]\r\n"
    "RequiredPackages = dxCore, dcldxCore\r\n"
    "\r\n"
    "[ExpressGDI+ Library]\r\n"
    "RequiredPackages = dxGDIPlus\r\n";

// Every event of the installer's runs as one line of text, in order, with the
// test folder's path written as "<root>":
//   a step:     "step IDE | Component | Task | Target" (component "-" when none);
//   a log line: the text itself.
class RunRecorder {
 public:
  RunRecorder(TDxInstaller& installer, std::string root);

  const std::vector<std::string>& Lines() const { return lines_; }
  // The lines without the compiler's own output (its command line and
  // messages between "Compiling package ..." and the compile's result line).
  std::vector<std::string> EngineLines() const;
  std::size_t Count(std::string_view line) const;
  void Clear() { lines_.clear(); }

  // Called with each log line once it is recorded: the part of the progress
  // window (answering "Error.", pressing Stop).
  std::function<void(const std::string& text)> on_state_text;

 private:
  std::string Masked(std::string text) const;

  std::string root_;
  std::vector<std::string> lines_;
};

// The IDE's path lists that the installer edits.
enum class IdePathList { LibrarySearch, LibraryBrowsing, CppLibrary, CppBrowsing };

// A path list as the registry and the IDE option file hold it; nullopt where
// that store has no such value.
struct StoredPathList {
  std::optional<std::string> registry;
  std::optional<std::string> option_file;
  bool operator==(const StoredPathList&) const = default;
};
inline void PrintTo(const StoredPathList& list, std::ostream* out);

// A test on a sandbox machine below a temporary folder, with an installer
// whose events go to a recorder. The program's folder, where a custom
// Profile.ini may lie, is a folder of its own.
class EngineTest : public ::testing::Test {
 protected:
  void TearDown() override;

  // Builds the machine below Root()/machine (options.root is set here) and
  // points the application-data and program folders at it.
  const Sandbox& BuildMachineWithOptions(SandboxOptions options);
  const Sandbox& BuildMachine(std::vector<SandboxIde> ides);
  // The catalogue that the next installer reads.
  void WriteProfile(std::string_view ini_text);
  // Detects the IDEs, records the events and assigns the vendor folder.
  TDxInstaller& CreateInstaller();
  // RAD Studio 10.2 with Win64 on, the catalogue kCoreAndGdiPlusProfile,
  // the failing packages as the sandbox takes them; the installer created.
  TJclBorRADToolInstallation* CreateRadStudio102WithWin64(std::vector<std::string> failing_packages);
  TDxInstaller& Installer() { return *installer_; }
  RunRecorder& Recorder() { return *recorder_; }
  TJclBorRADToolInstallation* Ide(std::string_view name);
  // Leaves only the named components ticked for installation in the IDE.
  void SelectOnly(TJclBorRADToolInstallation* ide, const std::vector<std::string>& components);

  const std::string& Root() const { return dir_.path(); }
  const Sandbox& Machine() const { return sandbox_; }
  // Root()/machine + "/" + relative, with "/" as the path delimiter.
  std::string MachinePath(std::string_view relative) const;
  std::string VendorPath(std::string_view relative) const;

  std::string RegistryText() const;
  std::optional<std::string> UserValue(const TJclBorRADToolInstallation* ide, std::string_view key,
                                       std::string_view name) const;
  // The names of the values of one of the IDE's per-user keys, with their
  // texts: "name=text".
  std::vector<std::string> UserValues(const TJclBorRADToolInstallation* ide, std::string_view key) const;
  std::string OptionFileText(const TJclBorRADToolInstallation* ide) const;
  StoredPathList PathList(const TJclBorRADToolInstallation* ide, IdePathList list,
                          TJclBDSPlatform platform) const;
  // Writes the option file's path lists into the registry, as the IDE does
  // whenever it changes one: a list per platform, Delphi's and C++'s.
  void AlignRegistryWithOptionFile(const TJclBorRADToolInstallation* ide);
  // Deletes a value of one of the IDE's per-user keys.
  void DeleteUserValue(const TJclBorRADToolInstallation* ide, std::string_view key, std::string_view name);
  // The machine as it stands outside the vendor tree: registry, option
  // files and every other file but the programs, with their bytes.
  std::map<std::string, std::string> MachineSnapshot() const;

 private:
  TempDir dir_;
  Sandbox sandbox_;
  std::unique_ptr<Registry> registry_;
  std::unique_ptr<TDxInstaller> installer_;
  std::unique_ptr<RunRecorder> recorder_;
};

// What the log of a run holds for one IDE of a sandbox, as the recorder
// writes it ("<root>" for the test folder).
struct IdeFacts {
  std::string name;
  std::string suffix;  // of the package names
  std::string bpl[2];  // the BPL folders for Win32 and Win64
  std::string dcp[2];
  bool package_cache;  // the IDE caches package data (the RAD Studio family)
};
inline IdeFacts RadStudio102Facts();
inline IdeFacts RadStudioXE2Facts();
inline IdeFacts Delphi7Facts();

using Lines = std::vector<std::string>;
inline void Append(Lines& lines, const Lines& more);
// The uninstall of one package for one platform; registered: it was known to
// the IDE; units: those whose object files the uninstall finds beside the .dcp.
inline Lines UninstallPackageLines(const IdeFacts& ide, const std::string& component,
                                   const std::string& base_name, TJclBDSPlatform platform, bool registered,
                                   const Lines& units = {});
// The uninstall of every package of a catalogue that was never installed, in order.
inline Lines UninstallNeverInstalledLines(
    const IdeFacts& ide, const std::vector<std::pair<std::string, std::vector<std::string>>>& catalogue,
    bool win64);
inline Lines CopyLines(const IdeFacts& ide, const std::string& component);
// A successful compile; registered: a Win32 design-time package, registered after it.
inline Lines CompileLines(const IdeFacts& ide, const std::string& component, const std::string& base_name,
                          TJclBDSPlatform platform, bool registered);

// The names of the files directly in folder, sorted; subfolders end with "/".
inline std::vector<std::string> FolderEntries(const std::string& folder);
// Every file below folder with its bytes.
inline std::map<std::string, std::string> FolderSnapshot(const std::string& folder);
// The files that differ between two snapshots: "gone: ", "changed: ", "new: ".
inline std::vector<std::string> SnapshotChanges(const std::map<std::string, std::string>& before,
                                                const std::map<std::string, std::string>& after);
// The list text with the entries added, ";"-separated.
inline std::string WithEntries(const std::string& list, const std::vector<std::string>& entries);

// Definitions: the test program's sources are its *_test.cpp files alone, so
// the fixture lives in this header.

inline RunRecorder::RunRecorder(TDxInstaller& installer, std::string root) : root_(std::move(root)) {
  installer.SetOnUpdateProgress([this](TJclBorRADToolInstallation* IDE, const TDxComponentProfile* Component,
                                       const std::string& Task, const std::string& Target) {
    lines_.push_back(Masked("step " + IDE->Name() + " | " + (Component ? Component->ComponentName() : "-") +
                            " | " + Task + " | " + Target));
  });
  installer.SetOnUpdateProgressState([this](const std::string& text) {
    lines_.push_back(Masked(text));
    if (on_state_text) on_state_text(text);
  });
}

inline std::string RunRecorder::Masked(std::string text) const {
  for (std::size_t at = text.find(root_); at != std::string::npos; at = text.find(root_, at)) {
    text.replace(at, root_.size(), "<root>");
  }
  return text;
}

inline std::vector<std::string> RunRecorder::EngineLines() const {
  std::vector<std::string> lines;
  bool compiling = false;
  for (const std::string& line : lines_) {
    if (line == "Compilation success" || line == "Compilation failure") compiling = false;
    if (!compiling) lines.push_back(line);
    if (line.starts_with("Compiling package ")) compiling = true;
  }
  return lines;
}

inline std::size_t RunRecorder::Count(std::string_view line) const {
  return static_cast<std::size_t>(std::count(lines_.begin(), lines_.end(), line));
}

inline void PrintTo(const StoredPathList& list, std::ostream* out) {
  *out << "registry: " << list.registry.value_or("(none)")
       << "\noption file: " << list.option_file.value_or("(none)");
}

inline void EngineTest::TearDown() {
  installer_.reset();
  OverrideKnownFolder(KnownFolder::ApplicationData, std::nullopt);
  OverrideKnownFolder(KnownFolder::Executable, std::nullopt);
}

inline const Sandbox& EngineTest::BuildMachineWithOptions(SandboxOptions options) {
  options.root = dir_ / "machine";
  sandbox_ = BuildSandbox(options);
  ForceDirectories(dir_ / "program");
  OverrideKnownFolder(KnownFolder::ApplicationData, sandbox_.app_data_folder);
  OverrideKnownFolder(KnownFolder::Executable, dir_ / "program");
  registry_ = OpenRegistryFile(sandbox_.registry_file);
  return sandbox_;
}

inline const Sandbox& EngineTest::BuildMachine(std::vector<SandboxIde> ides) {
  SandboxOptions options;
  options.ides = std::move(ides);
  return BuildMachineWithOptions(std::move(options));
}

inline void EngineTest::WriteProfile(std::string_view ini_text) {
  WriteFile(dir_ / "program/Profile.ini", ini_text);
}

inline TDxInstaller& EngineTest::CreateInstaller() {
  installer_ = std::make_unique<TDxInstaller>(*registry_);
  recorder_ = std::make_unique<RunRecorder>(*installer_, Root());
  installer_->SetInstallFileDir(sandbox_.vendor_folder);
  return *installer_;
}

inline TJclBorRADToolInstallation* EngineTest::CreateRadStudio102WithWin64(
    std::vector<std::string> failing_packages) {
  SandboxOptions options;
  options.ides = {{SandboxIde::RadStudio102, true, false, {}}};
  options.failing_packages = std::move(failing_packages);
  BuildMachineWithOptions(options);
  WriteProfile(kCoreAndGdiPlusProfile);
  CreateInstaller();
  TJclBorRADToolInstallation* ide = Ide("RAD Studio 10.2");
  Installer().SetOptions(ide, {dxioAddBrowsingPath, dxioCompileWin64Library});
  return ide;
}

inline TJclBorRADToolInstallation* EngineTest::Ide(std::string_view name) {
  for (int index = 0; index < installer_->IDEs().Count(); ++index) {
    TJclBorRADToolInstallation* ide = installer_->IDEs().Installations(index);
    if (ide->Name() == name) return ide;
  }
  ADD_FAILURE() << "no IDE named " << name;
  return nullptr;
}

inline void EngineTest::SelectOnly(TJclBorRADToolInstallation* ide,
                                   const std::vector<std::string>& components) {
  for (auto& component : *installer_->GetComponents(ide)) {
    const bool wanted = std::find(components.begin(), components.end(),
                                  component->Profile().ComponentName()) != components.end();
    if (!wanted) component->SetState(dxcsNotInstall);
  }
  for (auto& component : *installer_->GetComponents(ide)) {
    const bool wanted = std::find(components.begin(), components.end(),
                                  component->Profile().ComponentName()) != components.end();
    if (wanted) component->SetState(dxcsInstall);
  }
}

inline std::string EngineTest::MachinePath(std::string_view relative) const {
  return dir_ / ("machine/" + std::string(relative));
}

inline std::string EngineTest::VendorPath(std::string_view relative) const {
  return MachinePath("DevExpress VCL/" + std::string(relative));
}

inline std::string EngineTest::RegistryText() const { return ReadFile(sandbox_.registry_file); }

inline std::optional<std::string> EngineTest::UserValue(const TJclBorRADToolInstallation* ide,
                                                        std::string_view key, std::string_view name) const {
  const std::string path = ide->KeyPath() + (key.empty() ? "" : "\\" + std::string(key));
  const auto value = registry_->ReadValue(RegistryHive::CurrentUser, path, name);
  if (!value) return std::nullopt;
  return value->text;
}

inline std::vector<std::string> EngineTest::UserValues(const TJclBorRADToolInstallation* ide,
                                                       std::string_view key) const {
  const std::string path = ide->KeyPath() + "\\" + std::string(key);
  std::vector<std::string> values;
  for (const std::string& name : registry_->ValueNames(RegistryHive::CurrentUser, path)) {
    values.push_back(name + "=" + registry_->ReadValue(RegistryHive::CurrentUser, path, name)->text);
  }
  return values;
}

inline std::string EngineTest::OptionFileText(const TJclBorRADToolInstallation* ide) const {
  const TJclBDSInstallation* bds = AsRADStudio(*ide);
  return bds ? ReadFile(bds->EnvOptionsFileName()) : std::string();
}

inline StoredPathList EngineTest::PathList(const TJclBorRADToolInstallation* ide, IdePathList list,
                                           TJclBDSPlatform platform) const {
  const bool cpp = list == IdePathList::CppLibrary || list == IdePathList::CppBrowsing;
  const bool search = list == IdePathList::LibrarySearch || list == IdePathList::CppLibrary;
  const TJclBDSInstallation* bds = AsRADStudio(*ide);
  StoredPathList stored;
  if (!bds) {
    stored.registry = UserValue(ide, "Library", search ? "Search Path" : "Browsing Path");
    return stored;
  }
  if (cpp) {
    stored.registry = UserValue(ide, std::string("C++\\Paths\\") + DxIDEPlatformNames[platform],
                                search ? "LibraryPath" : "BrowsingPath");
  } else {
    stored.registry = UserValue(ide, std::string("Library\\") + DxIDEPlatformNames[platform],
                                search ? "Search Path" : "Browsing Path");
  }
  const char* property = cpp ? (search ? "CBuilderLibraryPath" : "CBuilderBrowsingPath")
                             : (search ? "DelphiLibraryPath" : "DelphiBrowsingPath");
  const EnvOptionsText options(OptionFileText(ide), bds->EnvOptionsFileName());
  stored.option_file = options.Property(property, DxIDEPlatformNames[platform]);
  return stored;
}

inline void EngineTest::AlignRegistryWithOptionFile(const TJclBorRADToolInstallation* ide) {
  auto write = [&](const std::string& key, const char* name, const std::optional<std::string>& list) {
    if (list)
      registry_->WriteValue(RegistryHive::CurrentUser, ide->KeyPath() + "\\" + key, name, {.text = *list});
  };
  for (TJclBDSPlatform platform : {bpWin32, bpWin64}) {
    if (platform == bpWin64 && !IDESupportsWin64(*ide)) continue;
    const std::string key = std::string("Library\\") + DxIDEPlatformNames[platform];
    write(key, "Search Path", PathList(ide, IdePathList::LibrarySearch, platform).option_file);
    write(key, "Browsing Path", PathList(ide, IdePathList::LibraryBrowsing, platform).option_file);
    const std::string cpp_key = std::string("C++\\Paths\\") + DxIDEPlatformNames[platform];
    write(cpp_key, "LibraryPath", PathList(ide, IdePathList::CppLibrary, platform).option_file);
    write(cpp_key, "BrowsingPath", PathList(ide, IdePathList::CppBrowsing, platform).option_file);
  }
}

inline void EngineTest::DeleteUserValue(const TJclBorRADToolInstallation* ide, std::string_view key,
                                        std::string_view name) {
  registry_->DeleteValue(RegistryHive::CurrentUser, ide->KeyPath() + "\\" + std::string(key), name);
}

inline std::map<std::string, std::string> EngineTest::MachineSnapshot() const {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> files;
  const fs::path vendor = ToFsPath(sandbox_.vendor_folder);
  for (auto it = fs::recursive_directory_iterator(ToFsPath(sandbox_.root));
       it != fs::recursive_directory_iterator(); ++it) {
    // The journals of the runs record settings but are none.
    if (it->path() == vendor || it->path().extension() == ".journal") {
      it.disable_recursion_pending();
      continue;
    }
    // Lock files hold no settings: they stay once a run or a change has taken them.
    if (it->is_regular_file() && it->path().extension() != ".exe" && it->path().extension() != ".lock") {
      files[FromFsPath(it->path())] = ReadFile(FromFsPath(it->path()));
    }
  }
  return files;
}

inline std::map<std::string, std::string> FolderSnapshot(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(ToFsPath(folder))) {
    if (entry.is_regular_file()) files[FromFsPath(entry.path())] = ReadFile(FromFsPath(entry.path()));
  }
  return files;
}

inline std::vector<std::string> SnapshotChanges(const std::map<std::string, std::string>& before,
                                                const std::map<std::string, std::string>& after) {
  std::vector<std::string> changes;
  for (const auto& [file, bytes] : before) {
    const auto found = after.find(file);
    if (found == after.end()) {
      changes.push_back("gone: " + file);
    } else if (found->second != bytes) {
      changes.push_back("changed: " + file);
    }
  }
  for (const auto& [file, bytes] : after) {
    if (!before.contains(file)) changes.push_back("new: " + file);
  }
  return changes;
}

inline std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(folder), error)) {
    names.push_back(FromFsPath(entry.path().filename()) + (entry.is_directory() ? "/" : ""));
  }
  std::sort(names.begin(), names.end());
  return names;
}

inline std::string WithEntries(const std::string& list, const std::vector<std::string>& entries) {
  std::string text = list;
  // An empty last entry (a list ending with ";") stays an entry of its own.
  for (const std::string& entry : entries) text += (text.empty() ? "" : ";") + entry;
  return text;
}

inline IdeFacts RadStudio102Facts() {
  const std::string common = NativePath("<root>/machine/Users/Public/Documents/Embarcadero/Studio/19.0/");
  return {"RAD Studio 10.2",
          "RS25",
          {common + "Bpl", common + "Bpl" + PathDelim + "Win64"},
          {common + "Dcp", common + "Dcp" + PathDelim + "Win64"},
          true};
}

inline IdeFacts RadStudioXE2Facts() {
  const std::string common = NativePath("<root>/machine/Users/Public/Documents/RAD Studio/9.0/");
  return {"RAD Studio XE2",
          "RS16",
          {common + "Bpl", common + "Bpl" + PathDelim + "Win64"},
          {common + "Dcp", common + "Dcp" + PathDelim + "Win64"},
          true};
}

inline IdeFacts Delphi7Facts() {
  const std::string bpl = NativePath("<root>/machine/Program Files/Borland/Delphi7/Projects/Bpl");
  return {"Delphi 7", "D7", {bpl, bpl}, {bpl, bpl}, false};
}

inline void Append(Lines& lines, const Lines& more) { lines.insert(lines.end(), more.begin(), more.end()); }

inline Lines UninstallPackageLines(const IdeFacts& ide, const std::string& component,
                                   const std::string& base_name, TJclBDSPlatform platform, bool registered,
                                   const Lines& units) {
  const std::string name = base_name + ide.suffix;
  const std::string bpl = ide.bpl[platform] + PathDelim + name + ".bpl";
  Lines lines = {"step " + ide.name + " | " + component + " | Unistall Package | " + bpl};
  if (ide.package_cache) Append(lines, {"Cleaning package cache for " + name + ".bpl", "Cleaning ok"});
  Append(lines,
         {"Removing from registry package " + bpl, registered ? "Unregistration ok" : "Unregistration failed",
          "Deleing BPL Files: " + ide.bpl[platform] + PathDelim + name + ".*",
          "Deleing DCP Files: " + ide.dcp[platform] + PathDelim + name + ".*"});
  for (const std::string& unit : units) {
    lines.push_back("Deleting Object File: " + ide.dcp[platform] + PathDelim + unit +
                    (platform == bpWin64 ? ".o" : ".obj"));
  }
  return lines;
}

inline Lines UninstallNeverInstalledLines(
    const IdeFacts& ide, const std::vector<std::pair<std::string, std::vector<std::string>>>& catalogue,
    bool win64) {
  Lines lines;
  for (const auto& [component, packages] : catalogue) {
    for (const std::string& package : packages) {
      Append(lines, UninstallPackageLines(ide, component, package, bpWin32, false));
      if (win64) Append(lines, UninstallPackageLines(ide, component, package, bpWin64, false));
    }
  }
  return lines;
}

inline Lines CopyLines(const IdeFacts& ide, const std::string& component) {
  return {"step " + ide.name + " | " + component + " | Copying | Sources Files",
          "Copying Files: " + NativePath("<root>/machine/DevExpress VCL/") + component +
              NativePath("/Sources/*.*")};
}

inline Lines CompileLines(const IdeFacts& ide, const std::string& component, const std::string& base_name,
                          TJclBDSPlatform platform, bool registered) {
  const std::string name = base_name + ide.suffix;
  const std::string source =
      NativePath("<root>/machine/DevExpress VCL/") + component + NativePath("/Packages/") + name + ".dpk";
  Lines lines = {"step " + ide.name + " | " + component + " | Install Package | " +
                     DxIDEPlatformNames[platform] + " > " + source,
                 "Compiling package " + source, "Compilation success"};
  if (registered) {
    if (ide.package_cache) Append(lines, {"Cleaning package cache for " + name + ".bpl", "Cleaning ok"});
    Append(lines, {"Registering package " + ide.bpl[bpWin32] + PathDelim + name + ".bpl", "Registration ok"});
  }
  return lines;
}

}  // namespace quaystone::testing
