#include "base/error.h"
#include "catalogue/catalogue_names.h"
#include "engine/compiler_options.h"
#include "engine/dx_installer.h"
#include "platform/paths.h"
#include "util/file_routines.h"

namespace quaystone {

void TDxInstaller::InstallIDE(TJclBorRADToolInstallation* IDE) {
  UninstallIDE(IDE);
  const TDxInstallOptions options = GetOptions(IDE);
  const bool win64 = options.Contains(dxioCompileWin64Library);
  const std::string sources = GetInstallSourcesDir(FInstallFileDir);
  const std::string win32_library = GetInstallLibraryDir(FInstallFileDir, IDE, bpWin32);
  const std::string win64_library = GetInstallLibraryDir(FInstallFileDir, IDE, bpWin64);

  const std::vector<TInstallStep> plan =
      BuildInstallPlan({GetComponents(IDE), options, GetThirdPartyComponents(IDE)});
  const int workers = EffectiveJobs();
  if (workers > 1) {
    InstallPackagesInParallel(IDE, plan, workers);
  } else {
    InstallPackages(IDE, plan);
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

std::string TDxInstaller::ComponentSourcesMask(const TDxComponent* Component) const {
  return IncludeTrailingPathDelimiter(
             TDxProfile::GetComponentSourcesDir(FInstallFileDir, Component->Profile().ComponentName())) +
         "*.*";
}

void TDxInstaller::ReportCopy(TJclBorRADToolInstallation* IDE, const TDxComponent* Component) {
  UpdateProgress(IDE, &Component->Profile(), "Copying", "Sources Files");
  UpdateProgressState("Copying Files: " + ComponentSourcesMask(Component));
}

void TDxInstaller::CopyComponentFiles(TJclBorRADToolInstallation* IDE, const TDxComponent* Component) {
  const std::string component_sources = ExtractFilePath(ComponentSourcesMask(Component));
  CopyFiles(component_sources + "*.*", GetInstallSourcesDir(FInstallFileDir));
  CopyFiles(component_sources + "*.dfm;*.res", GetInstallLibraryDir(FInstallFileDir, IDE, bpWin32));
  if (GetOptions(IDE).Contains(dxioCompileWin64Library))
    CopyFiles(component_sources + "*.dfm;*.res", GetInstallLibraryDir(FInstallFileDir, IDE, bpWin64));
}

// One step after the other, each compile's lines as they come.
void TDxInstaller::InstallPackages(TJclBorRADToolInstallation* IDE, const std::vector<TInstallStep>& Plan) {
  std::vector<bool> compiled(Plan.size(), false);
  for (std::size_t index = 0; index < Plan.size(); ++index) {
    const TInstallStep& step = Plan[index];
    if (step.Kind == TInstallStepKind::Copy) {
      ReportCopy(IDE, step.Component);
      CopyComponentFiles(IDE, step.Component);
      continue;
    }
    CheckStopped();
    if (!step.text.empty()) UpdateProgressState(step.text);
    if (step.Kind != TInstallStepKind::Candidate) continue;
    UpdateInstallProgress(IDE, step);
    std::string missing = step.MissingRequirement;
    for (const std::size_t required : step.Requires) {
      if (missing.empty() && !compiled[required]) missing = Plan[required].Package->Name();
    }
    if (!missing.empty()) {
      UpdateProgressState(MissingRequirementText(missing, step.platform));
      continue;
    }
    bool begun = false;
    const TPackageCompile compile = PrepareCompile(IDE, step, true, begun);
    IDE->ReportCompileLine(compile.CommandLine);
    const TPackageCompileResult result =
        RunPackageCompile(compile, [IDE](const std::string& line) { IDE->ReportCompileLine(line); });
    IDE->ReportCompileEnd(result);
    compiled[index] = result.Compiled;
    FinishPackage(IDE, step, result.Compiled);
  }
}

void TDxInstaller::UpdateInstallProgress(TJclBorRADToolInstallation* IDE, const TInstallStep& Step) {
  UpdateProgress(IDE, &Step.Component->Profile(), "Install Package",
                 std::string(DxIDEPlatformNames[Step.platform]) + " > " + Step.Package->FullFileName());
}

TPackageCompile TDxInstaller::PrepareCompile(TJclBorRADToolInstallation* IDE, const TInstallStep& Step,
                                             bool Report, bool& CompileBegun) {
  if (Step.platform == bpWin32) {
    IDE->SetDCC(IDE->DCC32());
  } else {
    TJclBDSInstallation* rad_studio = AsRADStudio(*IDE);
    if (!rad_studio) throw Error("dcc64.exe not found");  // only RAD Studio has a 64-bit compiler
    IDE->SetDCC(rad_studio->DCC64());
  }
  const std::string bpl_folder = IDE->GetBPLOutputPath(Step.platform);
  const std::string dcp_folder = IDE->GetDCPOutputPath(Step.platform);
  ForceDirectories(bpl_folder);
  ForceDirectories(dcp_folder);

  CompilerFolders folders;
  folders.dcp_output = dcp_folder;
  folders.shared_sources = GetInstallSourcesDir(FInstallFileDir);
  folders.library = GetInstallLibraryDir(FInstallFileDir, IDE, Step.platform);
  const std::string options_text = BuildCompilerOptions(folders, GetOptions(IDE));

  CompileBegun = true;
  if (Report) IDE->ReportCompileStart(Step.Package->FullFileName());
  return IDE->PrepareDelphiPackageCompile(Step.Package->FullFileName(), bpl_folder, dcp_folder, options_text);
}

void TDxInstaller::FinishPackage(TJclBorRADToolInstallation* IDE, const TInstallStep& Step, bool Compiled) {
  bool ok = Compiled;
  if (ok && Step.platform == bpWin32 && Step.Package->Usage() != dxpuRuntimeOnly) {
    ok = IDE->RegisterPackage(Step.Package->FullFileName(), IDE->GetBPLOutputPath(bpWin32),
                              Step.Package->Description());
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
