/*
 * Works out from the install plan how fast a schedule could be, then times a real install to set
 * against it. The plan becomes chain lengths, these become counts per level, and the bounds follow
 * from the counts. Only then are the environment variables set, the timeline attached to the
 * installer's callbacks and the stopwatch started, so the planning is not in the measured time.
 */
#include "parallel_benchmark.h"

#include <algorithm>
#include <string>

#include "engine/dx_installer.h"
#include "engine/install_plan.h"
#include "process_variable.h"
#include "sandbox_machine.h"
#include "stopwatch.h"

namespace quaystone::bench {
namespace {

constexpr int kCompileMilliseconds = 50;

}  // namespace

ParallelFigures RunParallelBenchmark(const WorkFolder& work, int round) {
  SandboxOptions options;
  options.root = work.Below("parallel-" + std::to_string(round));
  options.ides = {SandboxIde{SandboxIde::RadStudio102, true, false, {}}};
  SandboxMachine machine(options);
  TDxInstaller installer(machine.MachineRegistry());
  installer.SetInstallFileDir(machine.Machine().vendor_folder);
  TJclBorRADToolInstallation* ide = installer.IDEs().Installations(0);
  installer.SetOptions(ide, {dxioAddBrowsingPath, dxioNativeLookAndFeel, dxioCompileWin64Library});

  ParallelFigures figures;
  figures.workers = installer.EffectiveJobs();
  figures.compile_seconds = kCompileMilliseconds / 1000.0;
  // The graph that the run schedules: each compile's chain of requirements.
  const std::vector<InstallStep> plan = BuildInstallPlan(
      {installer.GetComponents(ide), installer.GetOptions(ide), installer.GetThirdPartyComponents(ide)});
  // For each step, the compiles in the longest chain that ends with it, itself included; steps
  // that are not counted as compiles keep 0. A single pass is enough only when the plan lists
  // required steps before the steps that need them.
  std::vector<int> chain(plan.size(), 0);
  for (std::size_t index = 0; index < plan.size(); ++index) {
    if (plan[index].kind != InstallStepKind::Candidate || !plan[index].missing_requirement.empty()) continue;
    chain[index] = 1;
    for (const std::size_t required : plan[index].required_steps)
      chain[index] = std::max(chain[index], chain[required] + 1);
    ++figures.compiles;
    figures.chain = std::max(figures.chain, chain[index]);
  }
  figures.bound_seconds =
      figures.compile_seconds *
      std::max(static_cast<double>(figures.chain), static_cast<double>(figures.compiles) / figures.workers);
  std::vector<int> per_level(static_cast<std::size_t>(figures.chain) + 1, 0);
  for (const int level : chain) ++per_level[static_cast<std::size_t>(level)];
  // No schedule beats the longest chain, so both figures start there, and shape_level stays 0 when
  // no level gives more.
  figures.shape_compiles = figures.chain;
  figures.equal_compiles = figures.chain;
  int below = 0;  // the compiles at or below level k
  // With 4 workers and 10 compiles, 1 of them at level 1, level 0 gives 10/4 = 2.5 and 3 rounds;
  // level 1 gives 1 + 9/4 = 3.25 and 1 + 3 = 4.
  for (int level = 0; level < figures.chain; ++level) {
    // per_level[0] counts the steps that are not compiles, so it must stay out of the sum.
    below += level == 0 ? 0 : per_level[static_cast<std::size_t>(level)];
    const int rounds = (figures.compiles - below + figures.workers - 1) / figures.workers;
    figures.equal_compiles = std::max(figures.equal_compiles, level + rounds);
    const double time = level + static_cast<double>(figures.compiles - below) / figures.workers;
    if (time <= figures.shape_compiles) continue;
    figures.shape_compiles = time;
    figures.shape_level = level;
    figures.compiles_up_to_shape_level = below;
  }

  const ScopedProcessVariable no_work("DCCSIM_NO_WORK", "1");
  const ScopedProcessVariable delay("DCCSIM_DELAY_MS", std::to_string(kCompileMilliseconds));
  CompileTimeline timeline;
  installer.SetOnUpdateProgress([&](TJclBorRADToolInstallation*, const TDxComponentProfile*,
                                    const std::string& task,
                                    const std::string&) { timeline.Progress(task); });
  installer.SetOnUpdateCompiling(
      [&](const std::vector<std::string>& compiling) { timeline.Compiling(compiling.size()); });
  const Stopwatch install;
  installer.Install({ide});
  figures.install_seconds = install.Seconds();
  figures.timeline = timeline.Figures();
  return figures;
}

}  // namespace quaystone::bench
