#include "base/error.h"
#include "catalogue/catalogue_names.h"
#include "engine/compiler_options.h"
#include "engine/dx_installer.h"
#include "engine/library_path_entries.h"
#include "platform/paths.h"
#include "util/file_routines.h"

namespace quaystone {

void TDxInstaller::InstallIDE(TJclBorRADToolInstallation* IDE) {
  UninstallIDE(IDE);
  const TDxInstallOptions options = GetOptions(IDE);

  const std::vector<InstallStep> plan =
      BuildInstallPlan({GetComponents(IDE), options, GetThirdPartyComponents(IDE)});
  const int workers = EffectiveJobs();
  if (workers > 1) {
    InstallPackagesInParallel(IDE, plan, workers);
  } else {
    InstallPackages(IDE, plan);
  }

  for (const LibraryPathEntry& entry : InstallPathEntries(*IDE, options, FInstallFileDir))
    AddPathEntry(*IDE, entry);
  SetIDEEnvironmentVariable(*IDE, "DXVCL", FInstallFileDir);
  if (options.Contains(dxioInstallTo64BitIDE) && IDE64HasOwnEnvironmentVariables(*IDE)) {
    SetIDEEnvironmentVariable(*IDE, "DXVCL", FInstallFileDir, IdeBitness::Ide64);
  }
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
  for (const FileCopy& copy : ComponentFileCopies(IDE, Component))
    CopyFiles(copy.source_mask, copy.target_folder);
}

std::vector<FileCopy> TDxInstaller::ComponentFileCopies(TJclBorRADToolInstallation* IDE,
                                                        const TDxComponent* Component) const {
  const std::string component_sources = ExtractFilePath(ComponentSourcesMask(Component));
  std::vector<FileCopy> copies = {
      {component_sources + "*.*", GetInstallSourcesDir(FInstallFileDir)},
      {component_sources + "*.dfm;*.res", GetInstallLibraryDir(FInstallFileDir, IDE, bpWin32)}};
  if (GetOptions(IDE).Contains(dxioCompileWin64Library))
    copies.push_back(
        {component_sources + "*.dfm;*.res", GetInstallLibraryDir(FInstallFileDir, IDE, bpWin64)});
  return copies;
}

// One step after the other, each compile's lines as they come.
void TDxInstaller::InstallPackages(TJclBorRADToolInstallation* IDE, const std::vector<InstallStep>& plan) {
  std::vector<bool> compiled(plan.size(), false);
  for (std::size_t index = 0; index < plan.size(); ++index) {
    const InstallStep& step = plan[index];
    if (step.kind == InstallStepKind::Copy) {
      ReportCopy(IDE, step.component);
      CopyComponentFiles(IDE, step.component);
      continue;
    }
    CheckStopped();
    if (!step.text.empty()) UpdateProgressState(step.text);
    if (step.kind == InstallStepKind::Cycle) ReportPackageDone(IDE, step, PackageOutcome::HeldBack);
    if (step.kind != InstallStepKind::Candidate) continue;
    UpdateInstallProgress(IDE, step);
    std::string missing = step.missing_requirement;
    for (const std::size_t required : step.required_steps) {
      if (missing.empty() && !compiled[required]) missing = plan[required].package->Name();
    }
    if (!missing.empty()) {
      UpdateProgressState(MissingRequirementText(missing, step.platform));
      ReportPackageDone(IDE, step, PackageOutcome::HeldBack);
      continue;
    }
    bool begun = false;
    const PackageCompile compile = PrepareCompile(IDE, step, true, begun);
    IDE->ReportCompileLine(compile.command_line);
    const PackageCompileResult result =
        RunPackageCompile(compile, [IDE](const std::string& line) { IDE->ReportCompileLine(line); });
    IDE->ReportCompileEnd(result);
    compiled[index] = result.compiled;
    FinishPackage(IDE, step, result.compiled);
  }
}

void TDxInstaller::UpdateInstallProgress(TJclBorRADToolInstallation* IDE, const InstallStep& step) {
  UpdateProgress(IDE, &step.component->Profile(), "Install Package",
                 std::string(DxIDEPlatformNames[step.platform]) + " > " + step.package->FullFileName());
}

PackageCompile TDxInstaller::PrepareCompile(TJclBorRADToolInstallation* IDE, const InstallStep& step,
                                            bool report, bool& compile_begun) {
  if (step.platform == bpWin32) {
    IDE->SetDCC(IDE->DCC32());
  } else {
    TJclBDSInstallation* rad_studio = AsRADStudio(*IDE);
    if (!rad_studio) throw Error("dcc64.exe not found");  // only RAD Studio has a 64-bit compiler
    IDE->SetDCC(rad_studio->DCC64());
  }
  const std::string bpl_folder = IDE->GetBPLOutputPath(step.platform);
  const std::string dcp_folder = IDE->GetDCPOutputPath(step.platform);
  ForceDirectories(bpl_folder);
  ForceDirectories(dcp_folder);

  CompilerFolders folders;
  folders.dcp_output = dcp_folder;
  folders.shared_sources = GetInstallSourcesDir(FInstallFileDir);
  folders.library = GetInstallLibraryDir(FInstallFileDir, IDE, step.platform);
  const std::string options_text = BuildCompilerOptions(folders, GetOptions(IDE));

  compile_begun = true;
  if (report) IDE->ReportCompileStart(step.package->FullFileName());
  return IDE->PrepareDelphiPackageCompile(step.package->FullFileName(), bpl_folder, dcp_folder, options_text);
}

void TDxInstaller::FinishPackage(TJclBorRADToolInstallation* IDE, const InstallStep& step, bool compiled) {
  bool ok = compiled;
  const std::optional<IdeBitness> registration = PackageRegistration(step, GetOptions(IDE));
  if (ok && registration) {
    ok = IDE->RegisterPackage(step.package->FullFileName(), IDE->GetBPLOutputPath(step.platform),
                              step.package->Description(), *registration);
  }
  ReportPackageDone(IDE, step, ok ? PackageOutcome::Compiled : PackageOutcome::Failed);
  if (!ok) SetState(dxisError);
}

void TDxInstaller::ReportPackageDone(TJclBorRADToolInstallation* IDE, const InstallStep& step,
                                     PackageOutcome outcome) {
  if (outcome == PackageOutcome::Failed) ++packages_failed_;
  if (on_package_done_) on_package_done_(IDE, step.package->Name(), step.platform, outcome);
}

}  // namespace quaystone
