// The plan of a run: what Install or Uninstall would do, read from the
// machine as it is, through the same routines that the run itself uses.
#include <algorithm>
#include <map>
#include <set>

#include "base/text.h"
#include "engine/dx_installer.h"
#include "engine/run_folders.h"
#include "platform/file_attributes.h"
#include "platform/paths.h"
#include "util/file_listing.h"
#include "util/file_routines.h"

namespace quaystone {
namespace {

bool Contains(const std::vector<std::string>& folders, const std::string& folder) {
  return std::any_of(folders.begin(), folders.end(),
                     [&](const std::string& other) { return SameText(other, folder); });
}

}  // namespace

// Plans the removal half for one IDE without touching the machine. The machine is read as it
// stands, so changes carries what earlier IDEs of the same run would already have deleted or made;
// each question about a file or folder is corrected by it, and this IDE's own effects are added
// for the next one.
void TDxInstaller::PlanRemoval(TJclBorRADToolInstallation* IDE, IdeRunPlan& plan,
                               RunFolderChanges& changes) const {
  ForEachProfilePackage(
      [&](const TDxComponentProfile* entry, const std::string& base_name, TJclBDSPlatform platform) {
        std::string note;
        if (!UninstallPackageApplies(IDE, platform, entry, base_name, note)) {
          if (!note.empty()) plan.removal_notes.push_back(note);
          return;
        }
        const PackageRemoval removal = PackageRemovalOf(IDE, platform, entry, base_name);
        PlannedPackageRemoval planned;
        planned.component = entry->ComponentName();
        planned.bpl_file = removal.bpl_file;
        planned.registered = IDE->PackageRegistered(removal.bpl_file);
        // Asked whatever the options are, as UninstallPackage unregisters from the 64-bit IDE
        // whatever they are.
        planned.registered_x64 = platform == bpWin64 && IDEHas64BitIDE(*IDE) &&
                                 IDE->PackageRegistered(removal.bpl_file, IdeBitness::Ide64);
        // Where the two output folders are one (Delphi 7), both masks match each file.
        for (const std::string& mask : {removal.bpl_mask, removal.dcp_mask}) {
          for (const std::string& file : FilesDeletedBy(mask)) {
            // A file that an earlier package or IDE of this run would delete is already gone by
            // now, so it is listed once, under the first.
            if (!Contains(changes.deleted_files, file) && !Contains(planned.files, file))
              planned.files.push_back(file);
          }
        }
        for (const std::string& file : ObjectFilesOf(IDE, platform, removal)) planned.files.push_back(file);
        for (const std::string& file : planned.files) changes.deleted_files.push_back(file);
        // A package that is neither registered nor has files on disk leaves no entry. The files
        // were copied into changes before planned is moved from.
        if (planned.registered || planned.registered_x64 || !planned.files.empty())
          plan.removals.push_back(std::move(planned));
      });

  // The variable holds the root folder of the install to be taken out. Without it there are no
  // path entries or library folders to remove, and the plan ends with the packages.
  plan.old_install_dir = GetIDEEnvironmentVariable(*IDE, "DXVCL");
  if (plan.old_install_dir.empty()) return;
  const std::string library_folder = GetInstallLibraryDir(plan.old_install_dir, IDE, bpWin32);
  const std::string sources_folder = GetInstallSourcesDir(plan.old_install_dir);
  plan.removed_paths = PathEntriesPresent(*IDE, UninstallPathEntries(*IDE, plan.old_install_dir));
  // The order of the tests matters: a folder made again after its deletion stands in both lists,
  // and it exists. The disk is asked last, since it knows nothing of this run.
  auto exists = [&](const std::string& folder) {
    if (Contains(changes.made_folders, folder)) return true;
    return !Contains(changes.deleted_folders, folder) && DirectoryExists(folder);
  };
  if (exists(library_folder)) plan.deleted_folders.push_back(ExcludeTrailingPathDelimiter(library_folder));
  changes.deleted_folders.push_back(library_folder);
  // Without this the first test in exists would still find a folder that an earlier IDE made and
  // this one deletes.
  std::erase_if(changes.made_folders,
                [&](const std::string& folder) { return SameText(folder, library_folder); });
  // The sources go when nothing but them is left in the library root.
  const std::string library_root = GetInstallLibraryDir(plan.old_install_dir, nullptr, bpWin32);
  std::vector<std::string> left;
  // The listing comes from the disk, so entries that the run would have deleted by now are taken
  // out and, below, folders it would have made are put in.
  FindFiles(IncludeTrailingPathDelimiter(library_root) + "*.*", left, kAttrAnyFile, true, false);
  std::erase_if(left, [&](const std::string& entry) { return !exists(entry); });
  for (const std::string& made : changes.made_folders) {
    // ExtractFilePath keeps the trailing delimiter, hence the delimiter on the root: for a made
    // folder R\A it gives R\, so just the direct children of the root count.
    if (SameText(ExtractFilePath(made), IncludeTrailingPathDelimiter(library_root)) && !Contains(left, made))
      left.push_back(made);
  }
  // With two IDEs installed under one root, the first leaves the sources and the other's library
  // folder, two entries, so the sources stay; the second leaves the sources alone and they go.
  const bool only_sources = left.empty() || (left.size() == 1 && SameText(left.front(), sources_folder));
  if (!only_sources) return;
  if (exists(sources_folder)) plan.deleted_folders.push_back(ExcludeTrailingPathDelimiter(sources_folder));
  changes.deleted_folders.push_back(sources_folder);
  std::erase_if(changes.made_folders,
                [&](const std::string& folder) { return SameText(folder, sources_folder); });
}

std::vector<IdeRunPlan> TDxInstaller::PlanInstall(const TDxIDEArray& IDEArray) {
  for (const TJclBorRADToolInstallation* IDE : IDEArray)
    CheckInstallFolders(*IDE, FInstallFileDir, GetOptions(IDE).Contains(dxioCompileWin64Library));
  std::vector<IdeRunPlan> plans;
  RunFolderChanges changes;
  for (TJclBorRADToolInstallation* IDE : IDEArray) {
    IdeRunPlan plan;
    plan.ide = IDE;
    plan.install = true;
    // The removal comes first, as in the run, and sees the folders that earlier IDEs made but not
    // yet those of this one.
    PlanRemoval(IDE, plan, changes);
    const TDxInstallOptions options = GetOptions(IDE);
    for (const InstallStep& step :
         BuildInstallPlan({GetComponents(IDE), options, GetThirdPartyComponents(IDE)})) {
      // A Copy step has no package, so it must be done with before the code below reads
      // step.package.
      if (step.kind == InstallStepKind::Copy) {
        plan.copied_components.push_back(step.component->Profile().ComponentName());
        continue;
      }
      if (!step.text.empty()) plan.notes.push_back(step.text);
      if (step.kind != InstallStepKind::Candidate) continue;
      // Such a step is still a Candidate, but it is reported as a note and not listed as a
      // compile.
      if (!step.missing_requirement.empty()) {
        plan.notes.push_back(MissingRequirementText(step.missing_requirement, step.platform));
        continue;
      }
      plan.compiles.push_back({step.component->Profile().ComponentName(), step.package->Name(),
                               step.package->FullFileName(), step.platform,
                               PackageRegistration(step, options)});
    }
    plan.added_paths = InstallPathEntries(*IDE, options, FInstallFileDir);
    plan.new_install_dir = FInstallFileDir;
    plan.sets_ide64_variable =
        options.Contains(dxioInstallTo64BitIDE) && IDE64HasOwnEnvironmentVariables(*IDE);
    // Without a copied component no folder is made. The Win32 library folder is enough here,
    // because it is the one that PlanRemoval asks about for a later IDE.
    if (!plan.copied_components.empty()) {
      changes.made_folders.push_back(GetInstallSourcesDir(FInstallFileDir));
      changes.made_folders.push_back(GetInstallLibraryDir(FInstallFileDir, IDE, bpWin32));
    }
    plans.push_back(std::move(plan));
  }
  return plans;
}

std::vector<IdeRunPlan> TDxInstaller::PlanUninstall(const TDxIDEArray& IDEArray) {
  for (const TJclBorRADToolInstallation* IDE : IDEArray) CheckUninstallFolders(*IDE);
  std::vector<IdeRunPlan> plans;
  // Shared by all the IDEs, so that the sources folder is planned for deletion by the IDE whose
  // removal empties the root of everything else.
  RunFolderChanges changes;
  for (TJclBorRADToolInstallation* IDE : IDEArray) {
    IdeRunPlan plan;
    plan.ide = IDE;
    PlanRemoval(IDE, plan, changes);
    plans.push_back(std::move(plan));
  }
  return plans;
}

}  // namespace quaystone
