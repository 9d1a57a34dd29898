/*
 * Times full installs, each in its own sandbox, and splits each one's time between the compiler
 * launches and the tool's own work. The installer's progress, log and compiling callbacks move a
 * phase clock from one named phase to the next while Install runs. Afterwards the time of the
 * compiler phase is picked out by its name as the launch time.
 */
#include "install_benchmark.h"

#include <string>
#include <vector>

#include "engine/dx_installer.h"
#include "phase_clock.h"
#include "process_variable.h"
#include "sandbox_machine.h"
#include "stopwatch.h"
#include "timed_registry.h"

namespace quaystone::bench {
namespace {

constexpr const char* kCompilerRuns = "compiler launches: from a compile's start to its end";
constexpr const char* kPreparing = "making a compile ready: folders, options, project file, command line";

// The phase that a progress step begins.
std::string PhaseOfTask(const std::string& task) {
  if (task == "Unistall Package") return "uninstall: unregistering, deleting package files";
  if (task == "Deleting") return "uninstall: folders, paths, DXVCL";
  if (task == "Copying") return "copying sources";
  if (task == "Install Package") return "after a compile: registration; the paths at the end";
  // A task not listed above becomes a phase under its own name.
  return task;
}

InstallRound RunInstallRound(const WorkFolder& work, int round, std::string& ide_name) {
  const std::string name = "install-" + std::to_string(round);
  SandboxOptions options;
  options.root = work.Below(name);
  options.ides = {SandboxIde{SandboxIde::RadStudio102, true, true, {}}};
  SandboxMachine machine(options);
  // Stands between the installer and the sandbox's registry, so the installer's calls are counted
  // and timed.
  TimedRegistry registry(machine.MachineRegistry());
  TDxInstaller installer(registry);
  installer.SetInstallFileDir(machine.Machine().vendor_folder);
  TJclBorRADToolInstallation* ide = installer.IDEs().Installations(0);
  installer.SetOptions(ide, {dxioAddBrowsingPath, dxioNativeLookAndFeel, dxioCompileWin64Library});
  installer.SetJobs(1);  // the tool's own overhead, against launches one after the other
  ide_name = ide->Name();

  InstallRound figures;
  PhaseClock phases;
  // The time while a compiler runs is the launch; the rest is the tool's own
  // work, in the phase that the last progress step or log line began. The
  // log's lines do not mark the launches: a compile may start while the one
  // before it is still being reported.
  std::string tool_phase = PhaseOfTask("Unistall Package");
  bool compiling = false;
  auto enter_tool_phase = [&](const std::string& phase) {
    tool_phase = phase;
    // While a compiler runs, a new phase is only remembered; the compiling callback enters it when
    // no compile is left.
    if (!compiling) phases.Enter(tool_phase);
  };
  installer.SetOnUpdateProgress([&](TJclBorRADToolInstallation*, const TDxComponentProfile*,
                                    const std::string& task,
                                    const std::string&) { enter_tool_phase(PhaseOfTask(task)); });
  installer.SetOnUpdateProgressState([&](const std::string& line) {
    if (line.starts_with("Compiling package ")) {
      ++figures.compiles;
      enter_tool_phase(kPreparing);
    } else if (line == "Compilation success" || line == "Compilation failure") {
      enter_tool_phase(PhaseOfTask("Install Package"));
    } else if (line == "Error.") {
      ++figures.errors;
    }
  });
  installer.SetOnUpdateCompiling([&](const std::vector<std::string>& running) {
    compiling = !running.empty();
    phases.Enter(compiling ? kCompilerRuns : tool_phase);
  });

  // Set before the install starts its compilers, and held until the round returns.
  const ScopedProcessVariable no_work("DCCSIM_NO_WORK", "1");
  const Stopwatch install;
  const CpuStopwatch cpu;
  phases.Enter(tool_phase);
  // Drops the calls made while the installer was loading, so that the figures hold the install's
  // alone.
  registry.ResetUse();
  installer.Install({ide});
  figures.registry = registry.Use();
  figures.install_seconds = install.Seconds();
  figures.install_cpu_seconds = cpu.Seconds();
  figures.phases = phases.Finish();
  for (const PhaseTime& phase : figures.phases) {
    // Matches the very text that the compiling callback entered. Without a compile no phase
    // matches, and the launch times stay 0.
    if (phase.name == kCompilerRuns) {
      figures.launch_seconds = phase.seconds;
      figures.launch_cpu_seconds = phase.cpu_seconds;
    }
  }
  // The callbacks refer to locals declared after the installer, which are destroyed before it;
  // cleared here, none can outlive what it refers to.
  installer.SetOnUpdateProgress({});
  installer.SetOnUpdateProgressState({});
  installer.SetOnUpdateCompiling({});
  return figures;
}

}  // namespace

InstallFigures RunInstallBenchmark(const WorkFolder& work, int rounds) {
  InstallFigures figures;
  for (int round = 1; round <= rounds; ++round) {
    figures.rounds.push_back(RunInstallRound(work, round, figures.ide_name));
  }
  return figures;
}

}  // namespace quaystone::bench
