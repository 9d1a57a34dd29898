#include <filesystem>
#include <optional>
#include <system_error>

#include "base/reset_on_exit.h"
#include "base/text.h"
#include "catalogue/catalogue_names.h"
#include "catalogue/dx_package.h"
#include "engine/dx_installer.h"
#include "engine/library_path_entries.h"
#include "engine/package_output_folders.h"
#include "installations/path_list.h"
#include "platform/paths.h"
#include "util/file_routines.h"

namespace quaystone {

void TDxInstaller::UninstallIDE(TJclBorRADToolInstallation* IDE,
                                const std::function<void()>& package_passed) {
  // Each output folder and package folder listed once for all the package
  // steps, not once per mask and file; nothing but those steps' own
  // deletions changes them meanwhile.
  FolderNames folders;
  uninstall_folders_ = &folders;
  const ResetOnExit folders_in_use(uninstall_folders_, nullptr);
  // Nor do they change the settings that the package output folders come from.
  PackageOutputFolders outputs(*IDE);
  uninstall_outputs_ = &outputs;
  const ResetOnExit outputs_in_use(uninstall_outputs_, nullptr);
  ForEachProfilePackage(
      [&](const TDxComponentProfile* entry, const std::string& base_name, TJclBDSPlatform platform) {
        UninstallPackage(IDE, platform, entry, base_name);
        if (package_passed) package_passed();
      });

  const std::string install_dir = GetIDEEnvironmentVariable(*IDE, "DXVCL");
  if (install_dir.empty()) return;
  const std::string library_folder = GetInstallLibraryDir(install_dir, IDE, bpWin32);
  const std::string sources_folder = GetInstallSourcesDir(install_dir);

  UpdateProgress(IDE, nullptr, "Deleting", "Installation Files");
  // The path entries go before the folder: a setting that cannot be written
  // ends the run, and it must not leave a search path naming a deleted folder.
  for (const LibraryPathEntry& entry : UninstallPathEntries(*IDE, install_dir)) RemovePathEntry(*IDE, entry);
  registry_.WriteBatch();
  UpdateProgressState("Deleting Directory: " + ExcludeTrailingPathDelimiter(library_folder));
  DeleteDirTree(library_folder);
  const std::string library_root = GetInstallLibraryDir(install_dir, nullptr, bpWin32);
  if (IsDirEmptyExcept(library_root, sources_folder)) {
    UpdateProgressState("Deleting Directory: " + ExcludeTrailingPathDelimiter(sources_folder));
    DeleteDirTree(sources_folder);
    std::error_code ignored;  // only an empty folder goes; anything else stays without a word
    std::filesystem::remove(ToFsPath(library_root), ignored);
  }
  SetIDEEnvironmentVariable(*IDE, "DXVCL", "");
  if (IDE64HasOwnEnvironmentVariables(*IDE)) SetIDEEnvironmentVariable(*IDE, "DXVCL", "", IdeBitness::Ide64);
}

bool TDxInstaller::UninstallMayRunBesideCompiles(TJclBorRADToolInstallation* IDE) const {
  if (!GetIDEEnvironmentVariable(*IDE, "DXVCL").empty()) return false;
  std::vector<std::string> copy_targets = {GetInstallSourcesDir(FInstallFileDir)};
  std::vector<std::string> deleted_from;
  for (const TJclBDSPlatform platform : {bpWin32, bpWin64}) {
    if (platform == bpWin64 && !IDESupportsWin64(*IDE)) continue;
    copy_targets.push_back(GetInstallLibraryDir(FInstallFileDir, IDE, platform));
    deleted_from.push_back(IDE->GetBPLOutputPath(platform));
    deleted_from.push_back(IDE->GetDCPOutputPath(platform));
  }
  for (const std::string& target : copy_targets) {
    for (const std::string& folder : deleted_from) {
      if (SameFolder(target, folder)) return false;
    }
  }
  return true;
}

std::map<std::string, std::size_t> TDxInstaller::UninstallPassPoints(
    const TJclBorRADToolInstallation* IDE) const {
  std::map<std::string, std::size_t> points;
  std::size_t steps = 0;
  ForEachProfilePackage([&](const TDxComponentProfile*, const std::string& base_name, TJclBDSPlatform) {
    points[UpperCase(TDxProfile::GetPackageName(base_name, *IDE))] = ++steps;
  });
  return points;
}

void TDxInstaller::ForEachProfilePackage(
    const std::function<void(const TDxComponentProfile*, const std::string&, TJclBDSPlatform)>& visit) const {
  for (const auto& entry : FProfile->Components()) {
    for (const auto* list :
         {&entry->RequiredPackages(), &entry->OptionalPackages(), &entry->OutdatedPackages()}) {
      for (const std::string& base_name : *list) {
        visit(entry.get(), base_name, bpWin32);
        visit(entry.get(), base_name, bpWin64);
      }
    }
  }
}

void TDxInstaller::UninstallPackage(TJclBorRADToolInstallation* IDE, TJclBDSPlatform IDEPlatform,
                                    const TDxComponentProfile* Component,
                                    const std::string& PackageBaseName) {
  CheckStopped();
  std::string note;
  if (!UninstallPackageApplies(IDE, IDEPlatform, Component, PackageBaseName, note)) {
    if (!note.empty()) UpdateProgressState(note);
    return;
  }
  const PackageRemoval removal = PackageRemovalOf(IDE, IDEPlatform, Component, PackageBaseName);
  UpdateProgress(IDE, Component, "Unistall Package", removal.bpl_file);
  IDE->UnregisterPackage(removal.bpl_file);
  // Whatever the options are now: an earlier install may have registered it there.
  if (IDEPlatform == bpWin64 && IDEHas64BitIDE(*IDE))
    IDE->UnregisterPackage(removal.bpl_file, IdeBitness::Ide64);
  // The registration is on the machine before the files go.
  registry_.WriteBatch();
  UpdateProgressState("Deleing BPL Files: " + removal.bpl_mask);
  DeleteFiles(removal.bpl_mask, *uninstall_folders_);
  UpdateProgressState("Deleing DCP Files: " + removal.dcp_mask);
  DeleteFiles(removal.dcp_mask, *uninstall_folders_);
  for (const std::string& object_file : ObjectFilesOf(IDE, IDEPlatform, removal)) {
    UpdateProgressState("Deleting Object File: " + object_file);
    DeleteFiles(object_file, *uninstall_folders_);
  }
}

bool TDxInstaller::UninstallPackageApplies(const TJclBorRADToolInstallation* IDE, TJclBDSPlatform IDEPlatform,
                                           const TDxComponentProfile* Component,
                                           const std::string& PackageBaseName, std::string& note) const {
  if (IDEPlatform == bpWin64 && !IDESupportsWin64(*IDE)) return false;
  if (!IsSafePackageBaseName(PackageBaseName)) {
    note = UnsafePackageNameText(Component->ComponentName(), PackageBaseName);
    return false;
  }
  return true;
}

PackageRemoval TDxInstaller::PackageRemovalOf(const TJclBorRADToolInstallation* IDE,
                                              TJclBDSPlatform IDEPlatform,
                                              const TDxComponentProfile* Component,
                                              const std::string& PackageBaseName) const {
  PackageRemoval removal;
  const std::string bpl_folder =
      IncludeTrailingPathDelimiter(BplFolderOf(uninstall_outputs_, *IDE, IDEPlatform));
  removal.dcp_folder = IncludeTrailingPathDelimiter(DcpFolderOf(uninstall_outputs_, *IDE, IDEPlatform));
  const std::string package_name = TDxProfile::GetPackageName(PackageBaseName, *IDE);
  // The source decides the binary's name as it did when the package was
  // registered: a library suffix is part of it.
  removal.source = InstalledPackageSource(IDE, Component->ComponentName(), PackageBaseName);
  removal.bpl_file = removal.source.empty()
                         ? bpl_folder + package_name + ".bpl"
                         : IDE->PackageBinaryFileName(removal.source, bpl_folder, IDEPlatform);
  removal.bpl_mask = ChangeFileExt(removal.bpl_file, ".*");
  removal.dcp_mask = removal.dcp_folder + package_name + ".*";
  return removal;
}

std::vector<std::string> TDxInstaller::ObjectFilesOf(const TJclBorRADToolInstallation* IDE,
                                                     TJclBDSPlatform IDEPlatform,
                                                     const PackageRemoval& removal) const {
  // A C++Builder compile writes an object file per contained unit beside the .dcp.
  std::vector<std::string> files;
  if (removal.source.empty()) return files;
  const std::string object_extension = IDEPlatform == bpWin64 ? ".o" : ".obj";
  // Most IDEs have no object files beside their .dcp files (only C++Builder
  // compiles write them): then the package's units need not be read.
  if (!MayHoldFilesEndingIn(removal.dcp_folder, object_extension)) return files;
  const bool project_may_exist =
      !uninstall_folders_ || uninstall_folders_->MayExist(ChangeFileExt(removal.source, ".dproj"));
  const TDxPackage package(removal.source,
                           IDE->PackageCompileSymbols(removal.source, IDEPlatform, project_may_exist));
  for (const std::string& unit : package.ContainedUnits()) {
    const std::string object_file = removal.dcp_folder + unit + object_extension;
    if (IsFileThere(object_file)) files.push_back(object_file);
  }
  return files;
}

std::string TDxInstaller::InstalledPackageSource(const TJclBorRADToolInstallation* IDE,
                                                 const std::string& ComponentName,
                                                 const std::string& PackageBaseName) const {
  // The folder of the install that is taken out first, else this run's.
  for (const std::string& folder : {GetIDEEnvironmentVariable(*IDE, "DXVCL"), FInstallFileDir}) {
    if (folder.empty()) continue;
    const std::string source =
        TDxProfile::GetPackageFullFileName(folder, ComponentName, PackageBaseName, *IDE);
    if (IsFileThere(source)) return source;
  }
  return std::string();
}

bool TDxInstaller::MayHoldFilesEndingIn(const std::string& folder, std::string_view ending) const {
  if (!uninstall_folders_) return true;
  const std::string name = ExcludeTrailingPathDelimiter(folder);
  if (!uninstall_folders_->MayExist(name)) return false;
  // Letter case aside whatever the file system: a name too many only costs a read.
  const std::optional<std::vector<std::string>> names =
      uninstall_folders_->NamesIn(name, [ending](std::string_view entry) {
        return entry.size() >= ending.size() && SameText(entry.substr(entry.size() - ending.size()), ending);
      });
  return !names || !names->empty();
}

bool TDxInstaller::IsFileThere(const std::string& path) const {
  return (!uninstall_folders_ || uninstall_folders_->MayExist(path)) && FileExists(path);
}

}  // namespace quaystone
