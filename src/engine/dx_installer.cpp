#include "engine/dx_installer.h"

#include "base/error.h"
#include "engine/dx_component_factory.h"
#include "platform/paths.h"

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

TDxInstaller::TDxInstaller(Registry& registry) : FIDEs(std::make_unique<TDxIDEs>(registry)) {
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
  if (Value.Contains(dxioCompileWin64Library) && !IDESupportsWin64(*IDE))
    Value.Exclude(dxioCompileWin64Library);
  if (Value.Contains(dxioInstallToCppBuilder) && !IDESupportsCppBuilder(*IDE))
    Value.Exclude(dxioInstallToCppBuilder);
  FOptions[IndexOfIDE(IDE)] = Value;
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
  if (FState == dxisError) SetState(dxisRunning);
}

void TDxInstaller::Stop() { SetState(dxisStopped); }

void TDxInstaller::CheckStopped() {
  if (process_messages_) process_messages_();
  if (FState == dxisStopped) {
    SetState(dxisNormal);
    throw SilentAbort();
  }
}

template <typename PerIDE>
void TDxInstaller::Run(const TDxIDEArray& IDEArray, PerIDE per_ide) {
  SetState(dxisRunning);
  try {
    for (TJclBorRADToolInstallation* IDE : IDEArray) per_ide(IDE);
  } catch (const SilentAbort&) {
    throw;  // the stop check has already brought the state back with "Finished!"
  } catch (...) {
    // The run did not finish: back to normal without claiming it did, so that
    // the front end can report the error and a next run can start.
    FState = dxisNormal;
    throw;
  }
  SetState(dxisNormal);
}

void TDxInstaller::Install(const TDxIDEArray& IDEArray) {
  Run(IDEArray, [this](TJclBorRADToolInstallation* IDE) { InstallIDE(IDE); });
}

void TDxInstaller::Uninstall(const TDxIDEArray& IDEArray) {
  Run(IDEArray, [this](TJclBorRADToolInstallation* IDE) { UninstallIDE(IDE); });
}

void TDxInstaller::UpdateProgress(TJclBorRADToolInstallation* IDE, const TDxComponentProfile* Component,
                                  const std::string& Task, const std::string& Target) {
  if (FOnUpdateProgress) FOnUpdateProgress(IDE, Component, Task, Target);
}

void TDxInstaller::UpdateProgressState(const std::string& StateText) {
  if (FOnUpdateProgressState) FOnUpdateProgressState(StateText);
}

}  // namespace quaystone
