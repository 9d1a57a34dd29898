#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include "base/error.h"
#include "base/reset_on_exit.h"
#include "catalogue/catalogue_names.h"
#include "engine/compile_in_flight.h"
#include "engine/compiler_options.h"
#include "engine/dx_installer.h"
#include "engine/library_path_entries.h"
#include "engine/source_copier.h"
#include "engine/source_copies.h"
#include "platform/paths.h"
#include "util/file_routines.h"

namespace quaystone {

void TDxInstaller::InstallIDE(TJclBorRADToolInstallation* IDE) {
  const TDxInstallOptions options = GetOptions(IDE);
  const int workers = EffectiveJobs();
  auto build_plan = [&] {
    return BuildInstallPlan({GetComponents(IDE), options, GetThirdPartyComponents(IDE)});
  };
  // The plan reads only the component list and the vendor's package sources,
  // which the uninstall leaves as they are. A plan that fails is made again
  // after the uninstall, where the sequential run fails with it.
  bool uninstall_beside = workers > 1 && UninstallMayRunBesideCompiles(IDE);
  std::vector<InstallStep> plan;
  if (uninstall_beside) {
    try {
      plan = build_plan();
    } catch (...) {
      uninstall_beside = false;
    }
  }
  if (!uninstall_beside) {
    UninstallIDE(IDE);
    plan = build_plan();
  }
  {
    // Asked of the IDE after the uninstall, which may have changed them (an
    // uninstall beside the compiles runs only where it changes none of them).
    PackageOutputFolders outputs(*IDE);
    install_outputs_ = &outputs;
    const ResetOnExit outputs_in_use(install_outputs_, nullptr);
    if (workers > 1) {
      InstallPackagesInParallel(IDE, plan, workers, uninstall_beside);
    } else {
      InstallPackages(IDE, plan);
    }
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

TDxInstaller::PlanCopies TDxInstaller::CopiesOfPlan(TJclBorRADToolInstallation* IDE,
                                                    const std::vector<InstallStep>& plan) const {
  PlanCopies copies;
  copies.copies_by_step.resize(plan.size());
  for (std::size_t index = 0; index < plan.size(); ++index) {
    if (plan[index].kind == InstallStepKind::Copy) {
      copies.copy_steps.push_back(index);
      copies.file_copies.push_back(ComponentFileCopies(IDE, plan[index].component));
    }
    copies.copies_by_step[index] = copies.copy_steps.size();
  }
  return copies;
}

// One step after the other, each compile's lines as they come. The copy
// steps are made on a thread of their own, one after the other in plan order,
// as in a parallel run: a compile starts once every copy before its step is
// made, and a copy that would replace an earlier copy's file waits until no
// compile runs. The next compile starts once the one before has compiled,
// while its registration is written: it is the compile that the sequential
// run would start next, for the steps between have no say in it but their
// stop checks; a stop asked for by then keeps it from starting.
// A stop or an error that comes later, during the registration, ends the run
// at the next stop check as ever, after the compile under way has ended;
// nothing of it is reported. Its command is made while the compile before it
// runs, which changes nothing that the command is made of.
void TDxInstaller::InstallPackages(TJclBorRADToolInstallation* IDE, const std::vector<InstallStep>& plan) {
  std::vector<bool> compiled(plan.size(), false);
  struct Ahead {
    std::size_t step = 0;
    bool begun = false;
    std::exception_ptr failure;  // raised while preparing it
    std::unique_ptr<CompileInFlight> run;
  };
  std::optional<Ahead> ahead;  // destroyed, and so waited for, before the steps' data
  auto report_compiling = [this](const InstallStep* step) {
    if (on_update_compiling_)
      on_update_compiling_(step ? std::vector{CompilingText(*step)} : std::vector<std::string>{});
  };
  PlanCopies plan_copies = CopiesOfPlan(IDE, plan);
  SourceCopies copies(std::move(plan_copies.file_copies));
  std::mutex copy_mutex;
  std::condition_variable copy_changed;
  // Declared after what its thread signals through; lets the copy under way end.
  SourceCopier copier(copies, [&] {
    { const std::lock_guard lock(copy_mutex); }
    copy_changed.notify_all();
  });
  // Whether the copies at or before the step have been made, waiting while
  // they are under way; false when one failed. Called only while no compile runs, so that a
  // copy held for replacing an earlier copy's file may go on.
  auto copied = [&](std::size_t step) {
    const std::size_t copy = plan_copies.copies_by_step[step] - 1;
    std::unique_lock lock(copy_mutex);
    for (;;) {
      const SourceCopier::Progress progress = copier.Now();
      if (progress.made > copy) return true;
      if (progress.failed) return false;
      if (progress.held) copier.Release();
      copy_changed.wait(lock);
    }
  };
  // The next compile's command, made while the compile of the step before
  // it runs (as if that one compiles); taken when it starts.
  std::optional<ComposedCompile> composed;
  // The candidate step that follows index, with nothing but copies, stop
  // checks and texts between, when it will compile.
  auto next_compile = [&](std::size_t index) -> std::optional<std::size_t> {
    for (std::size_t next = index + 1; next < plan.size(); ++next) {
      const InstallStep& step = plan[next];
      if (step.kind != InstallStepKind::Candidate) continue;
      if (!step.missing_requirement.empty()) return std::nullopt;
      for (const std::size_t required : step.required_steps) {
        if (!compiled[required] && required != index) return std::nullopt;
      }
      return next;
    }
    return std::nullopt;
  };
  auto start_ahead = [&](std::size_t index) {
    const std::optional<std::size_t> next = next_compile(index);
    if (!next || stop_requested_ || FState == dxisStopped || (stop_pending_ && stop_pending_())) return;
    // Every copy before it first; one that failed comes out at its step.
    if (plan_copies.copies_by_step[*next] > 0 && !copied(*next)) return;
    ahead.emplace();
    ahead->step = *next;
    std::optional<ComposedCompile> made = std::exchange(composed, std::nullopt);
    try {
      PackageCompile compile = made && made->step == *next
                                   ? AdoptCompile(IDE, plan[*next], std::move(*made), ahead->begun)
                                   : PrepareCompile(IDE, plan[*next], false, ahead->begun);
      report_compiling(&plan[*next]);
      ahead->run = std::make_unique<CompileInFlight>(std::move(compile));
    } catch (...) {
      ahead->failure = std::current_exception();
    }
  };

  auto compose_next = [&](std::size_t index) {
    const std::optional<std::size_t> next = next_compile(index);
    composed = next ? ComposeCompile(IDE, *next, plan[*next]) : std::nullopt;
  };

  for (std::size_t index = 0; index < plan.size(); ++index) {
    const InstallStep& step = plan[index];
    if (step.kind == InstallStepKind::Copy) {
      ReportCopy(IDE, step.component);
      if (!copied(index)) std::rethrow_exception(copies.Failure());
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
    const auto report_line = [IDE](const std::string& line) { IDE->ReportCompileLine(line); };
    PackageCompileResult result;
    if (ahead && ahead->step == index) {
      if (ahead->begun) IDE->ReportCompileStart(step.package->FullFileName());
      if (ahead->failure) std::rethrow_exception(ahead->failure);
      IDE->ReportCompileLine(ahead->run->Compile().command_line);
      compose_next(index);
      result = ahead->run->Follow(report_line);
      ahead.reset();
    } else {
      bool begun = false;
      const PackageCompile compile = PrepareCompile(IDE, step, true, begun);
      IDE->ReportCompileLine(compile.command_line);
      report_compiling(&step);
      result = RunPackageCompile(compile, report_line);
    }
    report_compiling(nullptr);
    IDE->ReportCompileEnd(result);
    compiled[index] = result.compiled;
    if (result.compiled) start_ahead(index);
    FinishPackage(IDE, step, result.compiled);
  }
}

void TDxInstaller::UpdateInstallProgress(TJclBorRADToolInstallation* IDE, const InstallStep& step) {
  UpdateProgress(IDE, &step.component->Profile(), "Install Package",
                 std::string(DxIDEPlatformNames[step.platform]) + " > " + step.package->FullFileName());
}

DelphiCompiler TDxInstaller::StepCompiler(TJclBorRADToolInstallation* IDE, const InstallStep& step) const {
  if (step.platform == bpWin32) return IDE->DCC32();
  TJclBDSInstallation* rad_studio = AsRADStudio(*IDE);
  if (!rad_studio) throw Error("dcc64.exe not found");  // only RAD Studio has a 64-bit compiler
  return rad_studio->DCC64();
}

std::string TDxInstaller::StepCompilerOptions(TJclBorRADToolInstallation* IDE, const InstallStep& step,
                                              const std::string& dcp_folder) const {
  CompilerFolders folders;
  folders.dcp_output = dcp_folder;
  folders.shared_sources = GetInstallSourcesDir(FInstallFileDir);
  folders.library = GetInstallLibraryDir(FInstallFileDir, IDE, step.platform);
  return BuildCompilerOptions(folders, GetOptions(IDE));
}

PackageCompile TDxInstaller::PrepareCompile(TJclBorRADToolInstallation* IDE, const InstallStep& step,
                                            bool report, bool& compile_begun) {
  IDE->SetDCC(StepCompiler(IDE, step));
  const std::string bpl_folder = BplOutputFolder(IDE, step.platform);
  const std::string dcp_folder = DcpOutputFolder(IDE, step.platform);
  ForceDirectories(bpl_folder);
  ForceDirectories(dcp_folder);
  const std::string options_text = StepCompilerOptions(IDE, step, dcp_folder);

  compile_begun = true;
  if (report) IDE->ReportCompileStart(step.package->FullFileName());
  return IDE->PrepareDelphiPackageCompile(step.package->FullFileName(), bpl_folder, dcp_folder, options_text);
}

std::optional<TDxInstaller::ComposedCompile> TDxInstaller::ComposeCompile(TJclBorRADToolInstallation* IDE,
                                                                          std::size_t index,
                                                                          const InstallStep& step) const {
  try {
    ComposedCompile composed;
    composed.step = index;
    composed.compiler = StepCompiler(IDE, step);
    composed.bpl_folder = BplOutputFolder(IDE, step.platform);
    composed.dcp_folder = DcpOutputFolder(IDE, step.platform);
    const std::string options_text = StepCompilerOptions(IDE, step, composed.dcp_folder);
    composed.compile =
        IDE->ComposeDelphiPackageCompile(composed.compiler, step.package->FullFileName(), composed.bpl_folder,
                                         composed.dcp_folder, options_text);
    composed.extra_defines = TJclBorRADToolInstallation::ExtraDefinesOf(options_text);
    return composed;
  } catch (...) {
    return std::nullopt;
  }
}

PackageCompile TDxInstaller::AdoptCompile(TJclBorRADToolInstallation* IDE, const InstallStep& step,
                                          ComposedCompile composed, bool& compile_begun) {
  IDE->SetDCC(composed.compiler);
  ForceDirectories(composed.bpl_folder);
  ForceDirectories(composed.dcp_folder);
  compile_begun = true;
  IDE->AdoptDelphiPackageCompile(step.package->FullFileName(), composed.compiler.platform,
                                 std::move(composed.extra_defines));
  return std::move(composed.compile);
}

std::string TDxInstaller::BplOutputFolder(TJclBorRADToolInstallation* IDE, TJclBDSPlatform Platform) const {
  return BplFolderOf(install_outputs_, *IDE, Platform);
}

std::string TDxInstaller::DcpOutputFolder(TJclBorRADToolInstallation* IDE, TJclBDSPlatform Platform) const {
  return DcpFolderOf(install_outputs_, *IDE, Platform);
}

void TDxInstaller::FinishPackage(TJclBorRADToolInstallation* IDE, const InstallStep& step, bool compiled) {
  bool ok = compiled;
  const std::optional<IdeBitness> registration = PackageRegistration(step, GetOptions(IDE));
  if (ok && registration) {
    ok = IDE->RegisterPackage(step.package->FullFileName(), BplOutputFolder(IDE, step.platform),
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
