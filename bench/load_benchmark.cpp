#include "load_benchmark.h"

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/dx_installer.h"
#include "platform/file_io.h"
#include "sandbox_machine.h"
#include "stopwatch.h"

namespace quaystone::bench {
namespace {

constexpr auto kSettleTime = std::chrono::milliseconds(2100);

// One sandbox with its installer.
struct LoadedMachine {
  std::unique_ptr<SandboxMachine> machine;
  std::unique_ptr<TDxInstaller> installer;
};

LoadedMachine MakeMachine(const std::string& root, std::vector<SandboxIde> ides) {
  SandboxOptions options;
  options.root = root;
  options.ides = std::move(ides);
  LoadedMachine loaded;
  loaded.machine = std::make_unique<SandboxMachine>(options);
  loaded.installer = std::make_unique<TDxInstaller>(loaded.machine->MachineRegistry());
  return loaded;
}

// The package sources that the installer's component lists name and that exist.
std::vector<std::string> ExistingPackageFiles(TDxInstaller& installer) {
  std::vector<std::string> files;
  for (int index = 0; index < installer.IDEs().Count(); ++index) {
    for (const auto& component : *installer.GetComponents(installer.IDEs().Installations(index))) {
      for (const auto& package : component->Packages()) {
        if (package->Exists()) files.push_back(package->FullFileName());
      }
    }
  }
  return files;
}

}  // namespace

LoadFigures RunLoadBenchmark(const WorkFolder& work, int rounds) {
  std::vector<LoadedMachine> machines;
  machines.push_back(MakeMachine(work.Below("load-three-ides"), StandardSandboxIdes()));
  machines.push_back(MakeMachine(work.Below("load-two-ides"), {{SandboxIde::RadStudioXE2, true, false, {}},
                                                               {SandboxIde::RadStudio102, true, false, {}}}));

  // A vendor's sources lie on the disk long before a load reads them; the
  // sandbox's are new, and a load reads a file again while its time stamp is
  // too young to tell a later change from it, and once more when it has
  // aged. So the loads wait until the files are as old as a vendor's.
  std::this_thread::sleep_for(kSettleTime);

  LoadFigures figures;
  figures.rounds = rounds;
  std::vector<std::string> files;
  // A first load, untimed, brings the files into the cache for both sides.
  for (LoadedMachine& loaded : machines) {
    loaded.machine->MakeCurrent();
    loaded.installer->SetInstallFileDir(loaded.machine->Machine().vendor_folder);
    figures.ide_count += loaded.installer->IDEs().Count();
    for (std::string& file : ExistingPackageFiles(*loaded.installer)) files.push_back(std::move(file));
  }
  figures.package_files = files.size();

  // The two sides take turns, so that a change in the machine's load falls on both.
  std::size_t bytes_read = 0;
  for (int round = 0; round < rounds; ++round) {
    for (LoadedMachine& loaded : machines) {
      loaded.machine->MakeCurrent();
      const Stopwatch load;
      loaded.installer->SetInstallFileDir(loaded.machine->Machine().vendor_folder);
      figures.load_seconds += load.Seconds();
    }
    const Stopwatch raw;
    for (const std::string& file : files) bytes_read += ReadFileBytes(file).size();
    figures.raw_seconds += raw.Seconds();
  }
  figures.package_bytes = bytes_read / static_cast<std::size_t>(rounds);
  return figures;
}

}  // namespace quaystone::bench
