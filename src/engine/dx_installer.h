#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/install_plan.h"
#include "engine/install_status.h"
#include "engine/installer_types.h"
#include "engine/package_output_folders.h"
#include "engine/run_plan.h"
#include "engine/source_copies.h"
#include "ide/dx_ide.h"
#include "platform/journaling_registry.h"
#include "platform/registry.h"
#include "util/folder_names.h"

namespace quaystone {

// What the uninstall of one package for one platform works with: the binary
// it unregisters, the masks of the files it deletes, the package source
// (empty where it is not found) that tells the unit object files.
struct PackageRemoval {
  std::string bpl_file;
  std::string bpl_mask;
  std::string dcp_folder;  // with a trailing delimiter
  std::string dcp_mask;
  std::string source;
};

// The engine: the detected IDEs, the catalogue, per IDE its components, options
// and optional libraries, the installation file directory, and the runs
// (Install, Uninstall) with their state, stop check and progress events.
class TDxInstaller {
 public:
  // Detects the IDEs in registry (which must outlive the installer) and loads
  // the profile.
  explicit TDxInstaller(Registry& registry);
  ~TDxInstaller();
  TDxInstaller(const TDxInstaller&) = delete;
  TDxInstaller& operator=(const TDxInstaller&) = delete;

  TDxIDEs& IDEs() { return *FIDEs; }
  const TDxIDEs& IDEs() const { return *FIDEs; }
  const TDxProfile& Profile() const { return *FProfile; }
  const std::string& InstallFileDir() const { return FInstallFileDir; }
  // Stores the folder, rebuilds every IDE's component list and resets every
  // IDE's options.
  void SetInstallFileDir(const std::string& Value);
  TDxInstallerState State() const { return FState; }

  const TDxUpdateProgressEvent& OnUpdateProgress() const { return FOnUpdateProgress; }
  void SetOnUpdateProgress(TDxUpdateProgressEvent Value) { FOnUpdateProgress = std::move(Value); }
  const TDxUpdateProgressStateEvent& OnUpdateProgressState() const { return FOnUpdateProgressState; }
  void SetOnUpdateProgressState(TDxUpdateProgressStateEvent Value) {
    FOnUpdateProgressState = std::move(Value);
  }

  const UpdateCompilingEvent& OnUpdateCompiling() const { return on_update_compiling_; }
  void SetOnUpdateCompiling(UpdateCompilingEvent Value) { on_update_compiling_ = std::move(Value); }

  const PackageDoneEvent& OnPackageDone() const { return on_package_done_; }
  void SetOnPackageDone(PackageDoneEvent Value) { on_package_done_ = std::move(Value); }

  // How many compiles run at once; 0 (the default) means one per logical
  // processor. With 1 a run compiles, and reports, one package after the
  // other; with more, the log and the settings come out the same.
  int Jobs() const { return jobs_; }
  void SetJobs(int Value);
  // The number of compiles that a run does at once with the Jobs setting.
  int EffectiveJobs() const;

  // Lets the user interface process its pending events; the stop check calls it
  // (the desktop program pumps its event loop, the command line polls for a
  // stop request).
  void SetProcessMessages(std::function<void()> Value) { process_messages_ = std::move(Value); }
  // Whether a stop has been asked for that the next stop check's hook will
  // pass on, asked without side effects: a run with one job starts no compile
  // ahead of its stop check while it answers true.
  void SetStopPending(std::function<bool()> Value) { stop_pending_ = std::move(Value); }

  // Per-IDE data; IDE must be one of IDEs(), anything else raises an Error.
  // No list (null) before the first SetInstallFileDir.
  ComponentList* GetComponents(const TJclBorRADToolInstallation* IDE);
  TDxInstallOptions GetOptions(const TJclBorRADToolInstallation* IDE) const;
  // Stores Value less what the IDE cannot do.
  void SetOptions(const TJclBorRADToolInstallation* IDE, TDxInstallOptions Value);
  TDxThirdPartyComponents GetThirdPartyComponents(const TJclBorRADToolInstallation* IDE) const;
  void SetThirdPartyComponents(const TJclBorRADToolInstallation* IDE, TDxThirdPartyComponents Value);
  int GetInstallComponentCount(const TJclBorRADToolInstallation* IDE) const;

  // The folder layout below an installation file directory: D + "Library",
  // with an IDE + delimiter + its Name, for Win64 + delimiter + "Win64".
  static std::string GetInstallLibraryDir(const std::string& InstallFileDir,
                                          const TJclBorRADToolInstallation* IDE, TJclBDSPlatform IDEPlatform);
  static std::string GetInstallSourcesDir(const std::string& InstallFileDir);

  // A run over the IDEs; returns when it finished, or raises SilentAbort
  // when it was stopped. Any other error ends the run and propagates; the
  // state is then back at dxisNormal without a "Finished!". A run holds the
  // machine's run lock throughout; when another run holds it, it raises
  // RunLockTaken before it changes anything, in state dxisNormal.
  void Install(const TDxIDEArray& IDEArray);
  void Uninstall(const TDxIDEArray& IDEArray);
  // Asks the running run to stop at its next stop check. Safe from any
  // thread: on the run's own thread (an event receiver, the stop check's
  // process-messages hook) the run turns to dxisStopped at once, as ever;
  // from another thread the request waits for the run's next stop check,
  // which turns it into the same state change on the run's thread.
  void Stop();
  // The IDE the run works on; after a run that a stop or an error ended, the
  // IDE it ended in. Null before the first run.
  const TJclBorRADToolInstallation* RunIDE() const { return run_ide_; }
  // The journal id of the run under way, or else of the last run, when it
  // changed something (a restore puts that back); empty when it changed
  // nothing, or before the first run. Read it between runs, or from an event
  // receiver while the run waits for it.
  std::string LastRunJournal() const;

  // What Install, respectively Uninstall, would do over the IDEs, read from
  // the machine as it stands; nothing is changed. Every compile before a
  // package is taken to succeed. Raises the errors that the run raises
  // before its first change.
  std::vector<IdeRunPlan> PlanInstall(const TDxIDEArray& IDEArray);
  std::vector<IdeRunPlan> PlanUninstall(const TDxIDEArray& IDEArray);
  // What is installed in the IDE now (install_status.cpp).
  IdeInstallStatus InstallStatus(TJclBorRADToolInstallation* IDE) const;

  // The package sources below InstallFileDir whose base name the profile does
  // not know, full paths in listing order.
  void SearchNewPackages(std::vector<std::string>& List) const;

 private:
  std::size_t IndexOfIDE(const TJclBorRADToolInstallation* IDE) const;
  void DetectThirdPartyComponents(TJclBorRADToolInstallation* IDE);
  void SetState(TDxInstallerState Value);
  void CheckStopped();
  // The stop check's first half: lets the user interface process its events,
  // then turns a stop asked for from another thread into dxisStopped.
  void PollStopRequest();
  void TakeStopRequest();
  void UpdateProgress(TJclBorRADToolInstallation* IDE, const TDxComponentProfile* Component,
                      const std::string& Task, const std::string& Target);
  void UpdateProgressState(const std::string& StateText);
  template <typename CheckIDE, typename PerIDE>
  void Run(const char* command, const TDxIDEArray& IDEArray, CheckIDE check_ide, PerIDE per_ide);

  // Installing (dx_installer_install.cpp).
  void InstallIDE(TJclBorRADToolInstallation* IDE);
  // The component's Sources folder with a delimiter and "*.*".
  std::string ComponentSourcesMask(const TDxComponent* Component) const;
  void ReportCopy(TJclBorRADToolInstallation* IDE, const TDxComponent* Component);
  // The CopyFiles calls of the component's copy step, in their order.
  std::vector<FileCopy> ComponentFileCopies(TJclBorRADToolInstallation* IDE,
                                            const TDxComponent* Component) const;
  // The plan's copy steps, in plan order, for a SourceCopies.
  struct PlanCopies {
    std::vector<std::size_t> copy_steps;      // the plan index of each copy
    std::vector<std::size_t> copies_by_step;  // per step, the copies at or before it
    std::vector<std::vector<FileCopy>> file_copies;
  };
  PlanCopies CopiesOfPlan(TJclBorRADToolInstallation* IDE, const std::vector<InstallStep>& plan) const;
  void InstallPackages(TJclBorRADToolInstallation* IDE, const std::vector<InstallStep>& plan);
  // With uninstall_beside, the IDE's uninstall runs first on this thread
  // while the compiles start, each once the uninstall has passed its package.
  void InstallPackagesInParallel(TJclBorRADToolInstallation* IDE, const std::vector<InstallStep>& plan,
                                 int workers, bool uninstall_beside);
  void UpdateInstallProgress(TJclBorRADToolInstallation* IDE, const InstallStep& step);
  // Selects the compiler and creates the output folders; the command to run.
  // CompileBegun is set where the compile operation's own texts begin
  // ("Compiling package", written at once when Report).
  PackageCompile PrepareCompile(TJclBorRADToolInstallation* IDE, const InstallStep& step, bool report,
                                bool& compile_begun);
  // A compile's command made ahead, while the compile before it runs, with
  // what its preparation needs besides.
  struct ComposedCompile {
    std::size_t step = 0;
    DelphiCompiler compiler;
    std::string bpl_folder;
    std::string dcp_folder;
    std::vector<std::string> extra_defines;  // of its options, for the registration
    PackageCompile compile;
  };
  // What PrepareCompile would make of the step now, changing nothing; none
  // when that raises (PrepareCompile raises it in its time).
  std::optional<ComposedCompile> ComposeCompile(TJclBorRADToolInstallation* IDE, std::size_t index,
                                                const InstallStep& step) const;
  // PrepareCompile (without "Compiling package") with the command made ahead.
  PackageCompile AdoptCompile(TJclBorRADToolInstallation* IDE, const InstallStep& step,
                              ComposedCompile composed, bool& compile_begun);
  // The compiler for the step's platform.
  DelphiCompiler StepCompiler(TJclBorRADToolInstallation* IDE, const InstallStep& step) const;
  std::string StepCompilerOptions(TJclBorRADToolInstallation* IDE, const InstallStep& step,
                                  const std::string& dcp_folder) const;
  // Registers a compiled package where that applies; "Error." when the compile
  // or the registration failed.
  void FinishPackage(TJclBorRADToolInstallation* IDE, const InstallStep& step, bool compiled);
  // The folder that a package compiled for the platform goes to.
  std::string BplOutputFolder(TJclBorRADToolInstallation* IDE, TJclBDSPlatform Platform) const;
  std::string DcpOutputFolder(TJclBorRADToolInstallation* IDE, TJclBDSPlatform Platform) const;
  void ReportPackageDone(TJclBorRADToolInstallation* IDE, const InstallStep& step, PackageOutcome outcome);

  // Uninstalling (dx_installer_uninstall.cpp).
  // package_passed is called after each package step of the profile's
  // (ForEachProfilePackage's order), whether it deleted anything or not.
  void UninstallIDE(TJclBorRADToolInstallation* IDE, const std::function<void()>& package_passed = {});
  // Whether the uninstall may run beside the install's compiles and copies:
  // with no earlier install's folder to delete, it deletes only the files of
  // the profile's package names in the package output folders, and none of
  // those is a folder that the copies write to.
  bool UninstallMayRunBesideCompiles(TJclBorRADToolInstallation* IDE) const;
  // Per package name (upper case): the number of package steps of the
  // uninstall up to its last one.
  std::map<std::string, std::size_t> UninstallPassPoints(const TJclBorRADToolInstallation* IDE) const;
  // The package source file of the installed package: in the folder that
  // "DXVCL" names, else in the installation file directory of this run;
  // empty where neither has it.
  std::string InstalledPackageSource(const TJclBorRADToolInstallation* IDE, const std::string& ComponentName,
                                     const std::string& PackageBaseName) const;
  void UninstallPackage(TJclBorRADToolInstallation* IDE, TJclBDSPlatform IDEPlatform,
                        const TDxComponentProfile* Component, const std::string& PackageBaseName);
  // Every package base name of the profile with its entry, in the uninstall's
  // order (entry by entry; required, optional, outdated; Win32, then Win64).
  void ForEachProfilePackage(const std::function<void(const TDxComponentProfile*, const std::string&,
                                                      TJclBDSPlatform)>& visit) const;
  // Whether the uninstall of one package goes beyond its stop check: not for
  // Win64 without the 64-bit compiler, nor for an unsafe name (note says so).
  bool UninstallPackageApplies(const TJclBorRADToolInstallation* IDE, TJclBDSPlatform IDEPlatform,
                               const TDxComponentProfile* Component, const std::string& PackageBaseName,
                               std::string& note) const;
  // What the uninstall of one package for one platform names and deletes.
  PackageRemoval PackageRemovalOf(const TJclBorRADToolInstallation* IDE, TJclBDSPlatform IDEPlatform,
                                  const TDxComponentProfile* Component,
                                  const std::string& PackageBaseName) const;
  // The object files of the package's units that lie beside its .dcp now.
  std::vector<std::string> ObjectFilesOf(const TJclBorRADToolInstallation* IDE, TJclBDSPlatform IDEPlatform,
                                         const PackageRemoval& removal) const;
  // Whether the file is there: during an uninstall, told first from the
  // listings of its folders taken once for the IDE.
  bool IsFileThere(const std::string& path) const;
  // Whether a file whose name ends so may lie in the folder: during an
  // uninstall, false when the listings show none.
  bool MayHoldFilesEndingIn(const std::string& folder, std::string_view ending) const;
  // The listings of the folders that the uninstall of one IDE looks into
  // and deletes from; null outside it.
  FolderNames* uninstall_folders_ = nullptr;
  // The IDE's package output folders, asked once during the same stretch.
  PackageOutputFolders* uninstall_outputs_ = nullptr;
  // The same for the compiles and registrations of one IDE's install, which
  // change none of the settings that the folders come from; null outside it.
  PackageOutputFolders* install_outputs_ = nullptr;

  // Planning (dx_installer_preview.cpp). The folders that the IDEs planned
  // before have deleted or made, which the later IDEs of the run find so.
  struct RunFolderChanges {
    std::vector<std::string> deleted_folders;
    std::vector<std::string> made_folders;
    std::vector<std::string> deleted_files;
  };
  void PlanRemoval(TJclBorRADToolInstallation* IDE, IdeRunPlan& plan, RunFolderChanges& changes) const;

  // The machine's registry, through which a run's journal notes each change.
  std::unique_ptr<JournalingRegistry> journaling_registry_;
  Registry& registry_;  // the journaling one; the machine's run lock guards each run
  std::unique_ptr<TDxIDEs> FIDEs;
  std::unique_ptr<TDxProfile> FProfile;
  std::string FInstallFileDir;
  std::vector<std::unique_ptr<ComponentList>> FComponents;
  std::vector<TDxInstallOptions> FOptions;
  std::vector<TDxThirdPartyComponents> FThirdPartyComponents;
  // Read by the user interface's thread while a run works on another.
  std::atomic<TDxInstallerState> FState = dxisNormal;
  std::atomic<std::thread::id> run_thread_;  // the thread of the current run; none outside a run
  std::atomic<bool> stop_requested_ = false;
  // The packages of the run under way that failed, for its journal's outcome.
  std::atomic<int> packages_failed_ = 0;
  const TJclBorRADToolInstallation* run_ide_ = nullptr;
  std::string last_run_journal_;
  TDxUpdateProgressEvent FOnUpdateProgress;
  TDxUpdateProgressStateEvent FOnUpdateProgressState;
  UpdateCompilingEvent on_update_compiling_;
  PackageDoneEvent on_package_done_;
  std::function<void()> process_messages_;
  std::function<bool()> stop_pending_;
  int jobs_ = 0;
};

// The IDEs of candidates that an install works on: those with a component
// to install, in the order of candidates. The second form takes all of the
// installer's IDEs.
TDxIDEArray IDEsToInstall(const TDxInstaller& Installer, const TDxIDEArray& candidates);
TDxIDEArray IDEsToInstall(const TDxInstaller& Installer);

}  // namespace quaystone
