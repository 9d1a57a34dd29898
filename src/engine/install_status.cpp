/*
 * Builds a picture of one IDE from its DXVCL variable, its package lists and its path lists. The
 * packages are looked for whether or not the variable is set, so leftovers in the lists show up
 * too. The path check needs the folder that the variable names, so it comes last and is left out
 * when there is none.
 */
#include "engine/install_status.h"

#include <algorithm>

#include "engine/dx_installer.h"
#include "platform/paths.h"

namespace quaystone {

IdeInstallStatus TDxInstaller::InstallStatus(TJclBorRADToolInstallation* IDE) const {
  IdeInstallStatus status;
  status.ide = IDE;
  status.install_dir = GetIDEEnvironmentVariable(*IDE, "DXVCL");
  status.install_dir_exists = status.Installed() && DirectoryExists(status.install_dir);
  // The packages that an uninstall would take out, where a list holds them.
  ForEachProfilePackage(
      [&](const TDxComponentProfile* entry, const std::string& base_name, TJclBDSPlatform platform) {
        std::string note;
        if (!UninstallPackageApplies(IDE, platform, entry, base_name, note)) return;
        const std::string bpl_file = PackageRemovalOf(IDE, platform, entry, base_name).bpl_file;
        std::vector<IdeBitness> lists{IdeBitness::Ide32};
        // A Win64 package is looked for in both lists where the IDE has a 64-bit edition, a Win32
        // package in the 32-bit list alone.
        if (platform == bpWin64 && IDEHas64BitIDE(*IDE)) lists.push_back(IdeBitness::Ide64);
        for (const IdeBitness list : lists) {
          if (!IDE->PackageRegistered(bpl_file, list)) continue;
          // Should two profile entries lead to the same file, the first one names the component. A
          // file held by both lists still gives two records, one per list.
          const bool known = std::any_of(status.registered.begin(), status.registered.end(),
                                         [&](const RegisteredPackage& package) {
                                           return package.ide == list && package.bpl_file == bpl_file;
                                         });
          if (!known)
            status.registered.push_back({entry->ComponentName(), bpl_file, list, FileExists(bpl_file)});
        }
      });
  if (!status.Installed()) return status;
  for (const LibraryPathEntry& entry :
       PathEntriesPresent(*IDE, UninstallPathEntries(*IDE, status.install_dir))) {
    if (!DirectoryExists(entry.folder)) status.stale_paths.push_back(entry);
  }
  return status;
}

}  // namespace quaystone
