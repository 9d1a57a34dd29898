#include "engine/dx_installer.h"

#include <algorithm>
#include <thread>

#include "base/error.h"
#include "base/reset_on_exit.h"
#include "engine/dx_component_factory.h"
#include "engine/install_options.h"
#include "engine/run_folders.h"
#include "engine/run_journal_scope.h"
#include "engine/run_summary.h"
#include "installations/folder_looks.h"
#include "platform/paths.h"
#include "platform/run_lock.h"

namespace quaystone {
namespace {

const char* StateText(TDxInstallerState state) {
  switch (state) {
    case dxisNormal:
      return "Finished!";
    case dxisStopped:
      return "Stopped.";
    case dxisError:
      return "Error.";
    case dxisRunning:
      break;
  }
  return nullptr;
}

}  // namespace

TDxInstaller::TDxInstaller(Registry& registry)
    : journaling_registry_(std::make_unique<JournalingRegistry>(registry)),
      registry_(*journaling_registry_),
      FIDEs(std::make_unique<TDxIDEs>(registry_)) {
  for (int index = 0; index < FIDEs->Count(); ++index) {
    FIDEs->Installations(index)->SetOutputCallback(
        [this](const std::string& line) { UpdateProgressState(line); });
  }
  FProfile = std::make_unique<TDxProfile>();
  const auto count = static_cast<std::size_t>(FIDEs->Count());
  FComponents.resize(count);
  FOptions.resize(count);
  FThirdPartyComponents.resize(count);
  for (int index = 0; index < FIDEs->Count(); ++index)
    DetectThirdPartyComponents(FIDEs->Installations(index));
}

// The component lists go first, then the profile they refer to, then the IDEs
// (the members' order of declaration makes it so).
TDxInstaller::~TDxInstaller() = default;

std::size_t TDxInstaller::IndexOfIDE(const TJclBorRADToolInstallation* IDE) const {
  const int index = FIDEs->IndexOf(IDE);
  if (index < 0) {
    const std::string name = IDE ? "\"" + IDE->Name() + "\"" : std::string("(none)");
    throw Error("Internal error: the IDE " + name + " is not one of the installer's detected IDEs");
  }
  return static_cast<std::size_t>(index);
}

void TDxInstaller::DetectThirdPartyComponents(TJclBorRADToolInstallation* IDE) {
  const std::string delimiter(1, PathDelim);
  TDxThirdPartyComponents found;
  const RegisteredPackages& packages = IDE->IdePackages();
  for (int index = 0; index < packages.Count(); ++index) {
    const std::string& file_name = packages.PackageFileNames(index);
    auto contains = [&](const std::string& text, const char* marker) {
      return text.find(delimiter + marker) != std::string::npos;
    };
    // The first rule that matches decides for this package; only the TeeChart
    // rule ignores case.
    if (!found.Contains(dxtpcIBX) && contains(file_name, "dclib")) {
      found.Include(dxtpcIBX);
    } else if (!found.Contains(dxtpcTeeChart) && contains(LowerCase(file_name), "dcltee")) {
      found.Include(dxtpcTeeChart);
    } else if (!found.Contains(dxtpcFireDAC) &&
               (contains(file_name, "dclFireDAC") || contains(file_name, "AnyDAC_"))) {
      found.Include(dxtpcFireDAC);
    } else if (!found.Contains(dxtpcBDE) && contains(file_name, "dclbde")) {
      found.Include(dxtpcBDE);
    }
  }
  SetThirdPartyComponents(IDE, found);
}

void TDxInstaller::SetInstallFileDir(const std::string& Value) {
  FInstallFileDir = Value;
  // The IDEs' lists look at the same component and package folders.
  const FolderLooks folder_looks;
  TDxComponentFactory factory(*this);
  for (int index = 0; index < FIDEs->Count(); ++index) {
    auto& list = FComponents[static_cast<std::size_t>(index)];
    if (!list) list = std::make_unique<ComponentList>();
    factory.BuildComponentList(*FIDEs->Installations(index), *list);
  }
  for (int index = 0; index < FIDEs->Count(); ++index) {
    SetOptions(FIDEs->Installations(index), {dxioAddBrowsingPath, dxioNativeLookAndFeel});
  }
}

ComponentList* TDxInstaller::GetComponents(const TJclBorRADToolInstallation* IDE) {
  return FComponents[IndexOfIDE(IDE)].get();
}

TDxInstallOptions TDxInstaller::GetOptions(const TJclBorRADToolInstallation* IDE) const {
  return FOptions[IndexOfIDE(IDE)];
}

void TDxInstaller::SetOptions(const TJclBorRADToolInstallation* IDE, TDxInstallOptions Value) {
  // Looked up first: it refuses a null or foreign IDE before the IDE is read.
  const std::size_t index = IndexOfIDE(IDE);
  FOptions[index] = SupportedOptions(*IDE, FOptions[index], Value);
}

TDxThirdPartyComponents TDxInstaller::GetThirdPartyComponents(const TJclBorRADToolInstallation* IDE) const {
  return FThirdPartyComponents[IndexOfIDE(IDE)];
}

void TDxInstaller::SetThirdPartyComponents(const TJclBorRADToolInstallation* IDE,
                                           TDxThirdPartyComponents Value) {
  FThirdPartyComponents[IndexOfIDE(IDE)] = Value;
}

int TDxInstaller::GetInstallComponentCount(const TJclBorRADToolInstallation* IDE) const {
  const auto& list = FComponents[IndexOfIDE(IDE)];
  int count = 0;
  if (list) {
    for (const auto& component : *list) count += component->State() == dxcsInstall ? 1 : 0;
  }
  return count;
}

std::string TDxInstaller::GetInstallLibraryDir(const std::string& InstallFileDir,
                                               const TJclBorRADToolInstallation* IDE,
                                               TJclBDSPlatform IDEPlatform) {
  std::string folder = IncludeTrailingPathDelimiter(InstallFileDir) + "Library";
  if (IDE) {
    folder += PathDelim + IDE->Name();
    if (IDEPlatform == bpWin64) folder += PathDelim + std::string(DxIDEPlatformNames[bpWin64]);
  }
  return folder;
}

std::string TDxInstaller::GetInstallSourcesDir(const std::string& InstallFileDir) {
  return GetInstallLibraryDir(InstallFileDir, nullptr, bpWin32) + PathDelim + "Sources";
}

void TDxInstaller::SetState(TDxInstallerState Value) {
  if (Value == FState) return;
  if (Value == dxisStopped && FState == dxisNormal) return;  // a stop outside a run
  // A package that fails while a stop is pending (asked for during its compile)
  // is reported, but the stop stands: the error must not turn the run back to
  // running and so lose the user's request.
  if (Value == dxisError && FState == dxisStopped) {
    UpdateProgressState(StateText(dxisError));
    return;
  }
  FState = Value;
  if (const char* text = StateText(Value)) UpdateProgressState(text);
  // The receiver of "Error." may have asked for a stop; that state stands.
  if (FState == dxisError) TakeStopRequest();
  if (FState == dxisError) SetState(dxisRunning);
}

void TDxInstaller::SetJobs(int Value) {
  if (Value < 0)
    throw Error("The number of compiles at once must be 0 (one per processor) or more, not " +
                std::to_string(Value));
  jobs_ = Value;
}

int TDxInstaller::EffectiveJobs() const {
  if (jobs_ > 0) return jobs_;
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void TDxInstaller::Stop() {
  if (std::this_thread::get_id() == run_thread_.load()) {
    SetState(dxisStopped);
  } else {
    stop_requested_ = true;
  }
}

void TDxInstaller::TakeStopRequest() {
  if (stop_requested_.exchange(false)) SetState(dxisStopped);
}

void TDxInstaller::PollStopRequest() {
  if (process_messages_) process_messages_();
  TakeStopRequest();
}

void TDxInstaller::CheckStopped() {
  PollStopRequest();
  if (FState == dxisStopped) {
    SetState(dxisNormal);
    throw SilentAbort();
  }
}

std::string TDxInstaller::LastRunJournal() const {
  // A run's final texts ("Finished!") come while it is still under way.
  if (const ChangeJournal* journal = journaling_registry_->Journal())
    return journal->HoldsChanges() ? journal->Id() : std::string();
  return last_run_journal_;
}

template <typename CheckIDE, typename PerIDE>
void TDxInstaller::Run(const char* command, const TDxIDEArray& IDEArray, CheckIDE check_ide, PerIDE per_ide) {
  // One run at a time on a machine: two runs interleaving their reads and
  // writes of the same settings lose registrations, or register a package
  // that the other deletes. Taken before anything changes, held to the end.
  const std::unique_ptr<FileLock> run_lock = TakeRunLock(registry_);
  // A stop asked for outside a run does not carry over into this one.
  stop_requested_ = false;
  packages_failed_ = 0;
  run_thread_ = std::this_thread::get_id();
  const ResetOnExit run_thread_reset(run_thread_, std::thread::id());
  // What each setting was before the run changed it, for a restore.
  RunJournalScope journal(*journaling_registry_, command, IDEArray, last_run_journal_);
  SetState(dxisRunning);
  try {
    // Every IDE before the first change of any, so that a refused one leaves
    // the machine as it was.
    for (const TJclBorRADToolInstallation* IDE : IDEArray) check_ide(*IDE);
    for (TJclBorRADToolInstallation* IDE : IDEArray) {
      run_ide_ = IDE;
      journal.IDEBegins(*IDE);
      // The IDE's registry changes are written once, at its end; a stop or an
      // error writes what was done so far, and a failure to write then is the
      // error that the run reports.
      RegistryBatch batch(registry_);
      // Its option file likewise, written before the registry.
      OptionFileChanges option_file(*IDE);
      try {
        per_ide(IDE);
      } catch (...) {
        option_file.Commit();
        batch.Commit();
        throw;
      }
      option_file.Commit();
      batch.Commit();
      journal.BatchWritten();
    }
  } catch (const SilentAbort&) {
    journal.End("stopped");
    throw;  // the stop check has already brought the state back with "Finished!"
  } catch (...) {
    // The run did not finish: back to normal without claiming it did, so that
    // the front end can report the error and a next run can start.
    FState = dxisNormal;
    journal.EndWithError(std::current_exception());
    throw;
  }
  journal.End(packages_failed_ == 0 ? "done" : "done; " + PackagesFailedText(packages_failed_));
  SetState(dxisNormal);
}

void TDxInstaller::Install(const TDxIDEArray& IDEArray) {
  Run(
      "install", IDEArray,
      [this](const TJclBorRADToolInstallation& IDE) {
        CheckInstallFolders(IDE, FInstallFileDir, GetOptions(&IDE).Contains(dxioCompileWin64Library));
      },
      [this](TJclBorRADToolInstallation* IDE) { InstallIDE(IDE); });
}

void TDxInstaller::Uninstall(const TDxIDEArray& IDEArray) {
  Run("uninstall", IDEArray, CheckUninstallFolders,
      [this](TJclBorRADToolInstallation* IDE) { UninstallIDE(IDE); });
}

void TDxInstaller::UpdateProgress(TJclBorRADToolInstallation* IDE, const TDxComponentProfile* Component,
                                  const std::string& Task, const std::string& Target) {
  if (FOnUpdateProgress) FOnUpdateProgress(IDE, Component, Task, Target);
}

void TDxInstaller::UpdateProgressState(const std::string& StateText) {
  if (FOnUpdateProgressState) FOnUpdateProgressState(StateText);
}

TDxIDEArray IDEsToInstall(const TDxInstaller& Installer, const TDxIDEArray& candidates) {
  TDxIDEArray result;
  for (TJclBorRADToolInstallation* IDE : candidates) {
    if (Installer.GetInstallComponentCount(IDE) > 0) result.push_back(IDE);
  }
  return result;
}

TDxIDEArray IDEsToInstall(const TDxInstaller& Installer) {
  const TDxIDEs& IDEs = Installer.IDEs();
  TDxIDEArray all;
  for (int i = 0; i < IDEs.Count(); ++i) all.push_back(IDEs.Installations(i));
  return IDEsToInstall(Installer, all);
}

}  // namespace quaystone
