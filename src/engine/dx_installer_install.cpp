#include "base/error.h"
#include "catalogue/catalogue_names.h"
#include "engine/compiler_options.h"
#include "engine/dx_installer.h"
#include "platform/paths.h"
#include "util/file_routines.h"

namespace quaystone {
namespace {

// The optional library that a package category needs, if any.
bool CategoryAllowed(TDxPackageCategory category, const TDxThirdPartyComponents& libraries) {
  switch (category) {
    case dxpcIBX:
      return libraries.Contains(dxtpcIBX);
    case dxpcTeeChart:
      return libraries.Contains(dxtpcTeeChart);
    case dxpcFireDAC:
      return libraries.Contains(dxtpcFireDAC);
    case dxpcBDE:
      return libraries.Contains(dxtpcBDE);
    case dxpcNormal:
      break;
  }
  return true;
}

bool AllDependentComponentsInstalled(const TDxPackage& package) {
  for (const TDxComponent* component : package.DependentComponents()) {
    if (component->State() != dxcsInstall) return false;
  }
  return true;
}

}  // namespace

void TDxInstaller::InstallIDE(TJclBorRADToolInstallation* IDE) {
  UninstallIDE(IDE);
  const TDxInstallOptions options = GetOptions(IDE);
  const bool win64 = options.Contains(dxioCompileWin64Library);
  const std::string sources = GetInstallSourcesDir(FInstallFileDir);
  const std::string win32_library = GetInstallLibraryDir(FInstallFileDir, IDE, bpWin32);
  const std::string win64_library = GetInstallLibraryDir(FInstallFileDir, IDE, bpWin64);
  ComponentList& components = *GetComponents(IDE);

  for (const auto& component : components) {
    if (component->State() != dxcsInstall) continue;
    const std::string component_sources = IncludeTrailingPathDelimiter(
        TDxProfile::GetComponentSourcesDir(FInstallFileDir, component->Profile().ComponentName()));
    UpdateProgress(IDE, &component->Profile(), "Copying", "Sources Files");
    UpdateProgressState("Copying Files: " + component_sources + "*.*");
    CopyFiles(component_sources + "*.*", sources);
    CopyFiles(component_sources + "*.dfm;*.res", win32_library);
    if (win64) CopyFiles(component_sources + "*.dfm;*.res", win64_library);
    for (const auto& package : component->Packages()) {
      if (!package->Required()) continue;
      InstallPackage(IDE, bpWin32, component.get(), package.get());
      InstallPackage(IDE, bpWin64, component.get(), package.get());
    }
  }
  for (const auto& component : components) {
    if (component->State() != dxcsInstall) continue;
    for (const auto& package : component->Packages()) {
      if (package->Required()) continue;
      InstallPackage(IDE, bpWin32, component.get(), package.get());
      InstallPackage(IDE, bpWin64, component.get(), package.get());
    }
  }

  AddLibraryPath(IDE, win32_library, bpWin32);
  if (win64) AddLibraryPath(IDE, win64_library, bpWin64);
  if (options.Contains(dxioAddBrowsingPath)) {
    AddBrowsingPath(IDE, sources, bpWin32);
    if (win64) AddBrowsingPath(IDE, sources, bpWin64);
  } else {
    AddLibraryPath(IDE, sources, bpWin32);
    if (win64) AddLibraryPath(IDE, sources, bpWin64);
  }
  SetIDEEnvironmentVariable(*IDE, "DXVCL", FInstallFileDir);
}

void TDxInstaller::InstallPackage(TJclBorRADToolInstallation* IDE, TJclBDSPlatform IDEPlatform,
                                  TDxComponent* Component, TDxPackage* Package) {
  CheckStopped();
  const TDxInstallOptions options = GetOptions(IDE);
  if (IDEPlatform == bpWin64 && !options.Contains(dxioCompileWin64Library)) return;
  if (!IsSafePackageBaseName(Package->BaseName())) {
    UpdateProgressState(UnsafePackageNameText(Component->Profile().ComponentName(), Package->BaseName()));
    return;
  }
  if (!Package->Exists()) return;
  if (!CategoryAllowed(Package->Category(), GetThirdPartyComponents(IDE))) return;
  if (Package->Category() == dxpcBDE && IDEPlatform == bpWin64) return;  // BDE is Win32 only
  if (IDEPlatform == bpWin64 && Package->Usage() == dxpuDesigntimeOnly) return;
  if (!Package->Required() && !AllDependentComponentsInstalled(*Package)) return;

  UpdateProgress(IDE, &Component->Profile(), "Install Package",
                 std::string(DxIDEPlatformNames[IDEPlatform]) + " > " + Package->FullFileName());
  if (IDEPlatform == bpWin32) {
    IDE->SetDCC(IDE->DCC32());
  } else {
    TJclBDSInstallation* rad_studio = AsRADStudio(*IDE);
    if (!rad_studio) throw Error("dcc64.exe not found");  // only RAD Studio has a 64-bit compiler
    IDE->SetDCC(rad_studio->DCC64());
  }
  const std::string bpl_folder = IDE->GetBPLOutputPath(IDEPlatform);
  const std::string dcp_folder = IDE->GetDCPOutputPath(IDEPlatform);
  ForceDirectories(bpl_folder);
  ForceDirectories(dcp_folder);

  CompilerFolders folders;
  folders.dcp_output = dcp_folder;
  folders.shared_sources = GetInstallSourcesDir(FInstallFileDir);
  folders.library = GetInstallLibraryDir(FInstallFileDir, IDE, IDEPlatform);
  const std::string options_text = BuildCompilerOptions(folders, options);

  bool ok = IDE->CompileDelphiPackage(Package->FullFileName(), bpl_folder, dcp_folder, options_text);
  if (ok && IDEPlatform == bpWin32 && Package->Usage() != dxpuRuntimeOnly) {
    ok = IDE->RegisterPackage(Package->FullFileName(), bpl_folder, Package->Description());
  }
  if (!ok) SetState(dxisError);
}

void TDxInstaller::AddLibraryPath(TJclBorRADToolInstallation* IDE, const std::string& Path,
                                  TJclBDSPlatform IDEPlatform) {
  IDE->AddToLibrarySearchPath(Path, IDEPlatform);
  if (CppPathsApply(IDE, IDEPlatform)) AsRADStudio(*IDE)->AddToCppLibraryPath(Path, IDEPlatform);
}

void TDxInstaller::AddBrowsingPath(TJclBorRADToolInstallation* IDE, const std::string& Path,
                                   TJclBDSPlatform IDEPlatform) {
  IDE->AddToLibraryBrowsingPath(Path, IDEPlatform);
  if (CppPathsApply(IDE, IDEPlatform)) AsRADStudio(*IDE)->AddToCppBrowsingPath(Path, IDEPlatform);
}

bool TDxInstaller::CppPathsApply(const TJclBorRADToolInstallation* IDE, TJclBDSPlatform IDEPlatform) const {
  // Only where the C++Builder personality covers the platform: the IDE refuses
  // the C++ paths of a platform it cannot build for, which would end the run.
  return GetOptions(IDE).Contains(dxioInstallToCppBuilder) && AsRADStudio(*IDE) != nullptr &&
         CppBuilderCoversPlatform(*IDE, IDEPlatform);
}

}  // namespace quaystone
