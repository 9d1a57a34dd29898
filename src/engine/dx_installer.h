#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/installer_types.h"
#include "ide/dx_ide.h"
#include "platform/registry.h"

namespace quaystone {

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

  // Lets the user interface process its pending events; the stop check calls it
  // (the desktop program pumps its event loop, the command line polls for a
  // stop request).
  void SetProcessMessages(std::function<void()> Value) { process_messages_ = std::move(Value); }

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
  // state is then back at dxisNormal without a "Finished!".
  void Install(const TDxIDEArray& IDEArray);
  void Uninstall(const TDxIDEArray& IDEArray);
  // Asks the running run to stop at its next stop check.
  void Stop();

  // The package sources below InstallFileDir whose base name the profile does
  // not know, full paths in listing order.
  void SearchNewPackages(std::vector<std::string>& List) const;

 private:
  std::size_t IndexOfIDE(const TJclBorRADToolInstallation* IDE) const;
  void DetectThirdPartyComponents(TJclBorRADToolInstallation* IDE);
  void SetState(TDxInstallerState Value);
  void CheckStopped();
  void UpdateProgress(TJclBorRADToolInstallation* IDE, const TDxComponentProfile* Component,
                      const std::string& Task, const std::string& Target);
  void UpdateProgressState(const std::string& StateText);
  template <typename PerIDE>
  void Run(const TDxIDEArray& IDEArray, PerIDE per_ide);

  // Installing (dx_installer_install.cpp).
  void InstallIDE(TJclBorRADToolInstallation* IDE);
  void InstallPackage(TJclBorRADToolInstallation* IDE, TJclBDSPlatform IDEPlatform, TDxComponent* Component,
                      TDxPackage* Package);
  void AddLibraryPath(TJclBorRADToolInstallation* IDE, const std::string& Path, TJclBDSPlatform IDEPlatform);
  void AddBrowsingPath(TJclBorRADToolInstallation* IDE, const std::string& Path, TJclBDSPlatform IDEPlatform);
  bool CppPathsApply(const TJclBorRADToolInstallation* IDE, TJclBDSPlatform IDEPlatform) const;

  // Uninstalling (dx_installer_uninstall.cpp).
  void UninstallIDE(TJclBorRADToolInstallation* IDE);
  void UninstallPackage(TJclBorRADToolInstallation* IDE, TJclBDSPlatform IDEPlatform,
                        const TDxComponentProfile* Component, const std::string& PackageBaseName);

  std::unique_ptr<TDxIDEs> FIDEs;
  std::unique_ptr<TDxProfile> FProfile;
  std::string FInstallFileDir;
  std::vector<std::unique_ptr<ComponentList>> FComponents;
  std::vector<TDxInstallOptions> FOptions;
  std::vector<TDxThirdPartyComponents> FThirdPartyComponents;
  TDxInstallerState FState = dxisNormal;
  TDxUpdateProgressEvent FOnUpdateProgress;
  TDxUpdateProgressStateEvent FOnUpdateProgressState;
  std::function<void()> process_messages_;
};

}  // namespace quaystone
