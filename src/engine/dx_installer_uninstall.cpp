#include <filesystem>
#include <system_error>

#include "catalogue/catalogue_names.h"
#include "catalogue/dx_package.h"
#include "engine/dx_installer.h"
#include "platform/paths.h"
#include "util/file_routines.h"

namespace quaystone {

void TDxInstaller::UninstallIDE(TJclBorRADToolInstallation* IDE) {
  for (const auto& entry : FProfile->Components()) {
    for (const auto* list :
         {&entry->RequiredPackages(), &entry->OptionalPackages(), &entry->OutdatedPackages()}) {
      for (const std::string& base_name : *list) {
        UninstallPackage(IDE, bpWin32, entry.get(), base_name);
        UninstallPackage(IDE, bpWin64, entry.get(), base_name);
      }
    }
  }

  const std::string install_dir = GetIDEEnvironmentVariable(*IDE, "DXVCL");
  if (install_dir.empty()) return;
  const std::string library_folder = GetInstallLibraryDir(install_dir, IDE, bpWin32);
  const std::string sources_folder = GetInstallSourcesDir(install_dir);
  auto remove_library_paths = [&](const std::string& platform_library_folder, TJclBDSPlatform IDEPlatform) {
    IDE->RemoveFromLibrarySearchPath(platform_library_folder, IDEPlatform);
    IDE->RemoveFromLibrarySearchPath(sources_folder, IDEPlatform);
    IDE->RemoveFromLibraryBrowsingPath(sources_folder, IDEPlatform);
    TJclBDSInstallation* rad_studio = AsRADStudio(*IDE);
    // Only where the C++Builder personality covers the platform: the IDE
    // refuses the C++ paths of a platform it cannot build for, which would end
    // every uninstall of such an IDE before "DXVCL" is deleted.
    if (rad_studio && IDESupportsCppBuilder(*IDE) && CppBuilderCoversPlatform(*IDE, IDEPlatform)) {
      rad_studio->RemoveFromCppLibraryPath(platform_library_folder, IDEPlatform);
      rad_studio->RemoveFromCppLibraryPath(sources_folder, IDEPlatform);
      rad_studio->RemoveFromCppBrowsingPath(sources_folder, IDEPlatform);
    }
  };

  UpdateProgress(IDE, nullptr, "Deleting", "Installation Files");
  // The path entries go before the folder: a setting that cannot be written
  // ends the run, and it must not leave a search path naming a deleted folder.
  remove_library_paths(library_folder, bpWin32);
  if (IDESupportsWin64(*IDE)) remove_library_paths(GetInstallLibraryDir(install_dir, IDE, bpWin64), bpWin64);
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

void TDxInstaller::UninstallPackage(TJclBorRADToolInstallation* IDE, TJclBDSPlatform IDEPlatform,
                                    const TDxComponentProfile* Component,
                                    const std::string& PackageBaseName) {
  CheckStopped();
  if (IDEPlatform == bpWin64 && !IDESupportsWin64(*IDE)) return;
  if (!IsSafePackageBaseName(PackageBaseName)) {
    UpdateProgressState(UnsafePackageNameText(Component->ComponentName(), PackageBaseName));
    return;
  }
  const std::string bpl_folder = IncludeTrailingPathDelimiter(IDE->GetBPLOutputPath(IDEPlatform));
  const std::string dcp_folder = IncludeTrailingPathDelimiter(IDE->GetDCPOutputPath(IDEPlatform));
  const std::string package_name = TDxProfile::GetPackageName(PackageBaseName, *IDE);
  // The source decides the binary's name as it did when the package was
  // registered: a library suffix is part of it.
  const std::string source = InstalledPackageSource(IDE, Component->ComponentName(), PackageBaseName);
  const std::string bpl_file = source.empty() ? bpl_folder + package_name + ".bpl"
                                              : IDE->PackageBinaryFileName(source, bpl_folder, IDEPlatform);
  UpdateProgress(IDE, Component, "Unistall Package", bpl_file);
  IDE->UnregisterPackage(bpl_file);
  // Whatever the options are now: an earlier install may have registered it there.
  if (IDEPlatform == bpWin64 && IDEHas64BitIDE(*IDE)) IDE->UnregisterPackage(bpl_file, IdeBitness::Ide64);
  // The registration is on the machine before the files go.
  registry_.WriteBatch();
  const std::string bpl_mask = ChangeFileExt(bpl_file, ".*");
  UpdateProgressState("Deleing BPL Files: " + bpl_mask);
  DeleteFiles(bpl_mask);
  const std::string dcp_mask = dcp_folder + package_name + ".*";
  UpdateProgressState("Deleing DCP Files: " + dcp_mask);
  DeleteFiles(dcp_mask);
  // A C++Builder compile writes an object file per contained unit beside the .dcp.
  const std::string object_extension = IDEPlatform == bpWin64 ? ".o" : ".obj";
  if (source.empty()) return;
  const TDxPackage package(source, IDE->PackageCompileSymbols(source, IDEPlatform));
  for (const std::string& unit : package.ContainedUnits()) {
    const std::string object_file = dcp_folder + unit + object_extension;
    if (!FileExists(object_file)) continue;
    UpdateProgressState("Deleting Object File: " + object_file);
    DeleteFiles(object_file);
  }
}

std::string TDxInstaller::InstalledPackageSource(const TJclBorRADToolInstallation* IDE,
                                                 const std::string& ComponentName,
                                                 const std::string& PackageBaseName) const {
  // The folder of the install that is taken out first, else this run's.
  for (const std::string& folder : {GetIDEEnvironmentVariable(*IDE, "DXVCL"), FInstallFileDir}) {
    if (folder.empty()) continue;
    const std::string source =
        TDxProfile::GetPackageFullFileName(folder, ComponentName, PackageBaseName, *IDE);
    if (FileExists(source)) return source;
  }
  return std::string();
}

}  // namespace quaystone
