#include "install_benchmark.h"

#include <string>
#include <vector>

#include "base/error.h"
#include "compiler_invocations.h"
#include "engine/dx_installer.h"
#include "phase_clock.h"
#include "platform/process.h"
#include "process_variable.h"
#include "sandbox_machine.h"
#include "stopwatch.h"
#include "timed_registry.h"

namespace quaystone::bench {
namespace {

constexpr const char* kCompilerRuns = "compiler runs (CompileDelphiPackage)";

// The phase that a progress step begins.
std::string PhaseOfTask(const std::string& task) {
  if (task == "Unistall Package") return "uninstall: unregistering, deleting package files";
  if (task == "Deleting") return "uninstall: folders, paths, DXVCL";
  if (task == "Copying") return "copying sources";
  if (task == "Install Package") return "around the compiler runs: options, registration; paths at the end";
  return task;
}

// The compiler runs launched one after the other as the install launched
// them, each line of output collected as the install's log collects it.
void LaunchBare(const std::vector<ProcessCommand>& commands, InstallRound& figures) {
  std::vector<std::string> output;
  const Stopwatch launches;
  const CpuStopwatch cpu;
  for (const ProcessCommand& command : commands) {
    const ProcessResult result =
        RunProcess(command, [&](const std::string& line, ProcessStream) { output.push_back(line); });
    if (!result.Succeeded()) {
      throw Error("The bare launch of " + command.program + " in " + command.working_folder + " failed: " +
                  (result.message.empty() ? "exit code " + std::to_string(result.exit_code) : result.message));
    }
  }
  figures.bare_seconds = launches.Seconds();
  figures.bare_cpu_seconds = cpu.Seconds();
}

InstallRound RunInstallRound(const WorkFolder& work, int round, std::string& ide_name) {
  const std::string name = "install-" + std::to_string(round);
  SandboxOptions options;
  options.root = work.Below(name);
  options.ides = {SandboxIde{SandboxIde::RadStudio102, true, true, {}}};
  SandboxMachine machine(options);
  TimedRegistry registry(machine.MachineRegistry());
  TDxInstaller installer(registry);
  installer.SetInstallFileDir(machine.Machine().vendor_folder);
  TJclBorRADToolInstallation* ide = installer.IDEs().Installations(0);
  installer.SetOptions(ide, {dxioAddBrowsingPath, dxioNativeLookAndFeel, dxioCompileWin64Library});
  ide_name = ide->Name();

  InstallRound figures;
  PhaseClock phases;
  installer.SetOnUpdateProgress([&](TJclBorRADToolInstallation*, const TDxComponentProfile*,
                                    const std::string& task,
                                    const std::string&) { phases.Enter(PhaseOfTask(task)); });
  installer.SetOnUpdateProgressState([&](const std::string& line) {
    if (line.starts_with("Compiling package ")) {
      phases.Enter(kCompilerRuns);
    } else if (line == "Compilation success" || line == "Compilation failure") {
      phases.Enter(PhaseOfTask("Install Package"));
    } else if (line == "Error.") {
      ++figures.errors;
    }
  });

  const ScopedProcessVariable no_work("DCCSIM_NO_WORK", "1");
  const std::string install_log = work.Below(name + "-compiler-runs.log");
  {
    const ScopedProcessVariable log("DCCSIM_LOG", install_log);
    const Stopwatch install;
    const CpuStopwatch cpu;
    phases.Enter(PhaseOfTask("Unistall Package"));
    registry.ResetUse();
    installer.Install({ide});
    figures.registry = registry.Use();
    figures.install_seconds = install.Seconds();
    figures.install_cpu_seconds = cpu.Seconds();
    figures.phases = phases.Finish();
  }
  installer.SetOnUpdateProgress({});
  installer.SetOnUpdateProgressState({});

  const std::vector<ProcessCommand> commands = ReadCompilerInvocations(install_log);
  figures.compiles = static_cast<int>(commands.size());
  const ScopedProcessVariable log("DCCSIM_LOG", work.Below(name + "-bare-launches.log"));
  LaunchBare(commands, figures);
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
