/*
 * Measures what the size of the registry file costs, by running the same steps on a small and a
 * large file. Each round builds its own sandbox, grows the file if asked, times one read and one
 * write directly, and then runs an install through a TimedRegistry. The order matters: the growth
 * comes before the first read, and the counters are reset after the setup.
 */
#include "registry_benchmark.h"

#include <filesystem>
#include <fstream>
#include <string>

#include "base/error.h"
#include "engine/dx_installer.h"
#include "platform/paths.h"
#include "process_variable.h"
#include "sandbox_machine.h"
#include "stopwatch.h"

namespace quaystone::bench {
namespace {

// Keys below one that no IDE reads, each with a few values of ordinary length.
void GrowRegistryFile(const std::string& file_name, std::size_t wanted_bytes) {
  // Appends in binary mode, so the \r\n line ends reach the file as written and the sandbox's own
  // keys stay.
  std::ofstream file(ToFsPath(file_name), std::ios::binary | std::ios::app);
  const std::string value(120, 'v');
  std::size_t bytes = std::filesystem::file_size(ToFsPath(file_name));
  // Whole keys are added until the size is reached, so the file can pass it by less than one key.
  // Key 0 takes 587 bytes: 55 for its heading and 4 values of 133.
  for (std::size_t key = 0; bytes < wanted_bytes; ++key) {
    std::string text =
        "\r\n[HKEY_CURRENT_USER\\Software\\Benchmark Filler\\Key " + std::to_string(key) + "]\r\n";
    for (int index = 0; index < 4; ++index)
      text += "\"Value" + std::to_string(index) + "\"=\"" + value + "\"\r\n";
    file << text;
    bytes += text.size();
  }
  // The stream reports a failed write only through its state, so this one check after the loop
  // covers all the writes.
  if (!file.flush()) throw Error("Cannot grow the registry file " + file_name);
}

RegistrySizeRound RunRound(const WorkFolder& work, const std::string& name, std::size_t grow_to) {
  SandboxOptions options;
  options.root = work.Below(name);
  options.ides = {SandboxIde{SandboxIde::RadStudio102, true, true, {}}};
  SandboxMachine machine(options);
  const std::string& file_name = machine.Machine().registry_file;
  if (grow_to > 0) GrowRegistryFile(file_name, grow_to);

  RegistrySizeRound round;
  round.file_bytes = std::filesystem::file_size(ToFsPath(file_name));
  Registry& registry = machine.MachineRegistry();
  const Stopwatch first_read;
  // The value itself is not used. GrowRegistryFile adds this key only in the large round; the
  // small one times a lookup without it.
  registry.ReadValue(RegistryHive::CurrentUser, "Software\\Benchmark Filler\\Key 0", "Value0");
  round.first_read_seconds = first_read.Seconds();
  const Stopwatch single_write;
  registry.WriteValue(RegistryHive::CurrentUser, "Software\\Benchmark Filler", "Written",
                      RegistryValue{RegistryValueType::String, "once", 0});
  round.single_write_seconds = single_write.Seconds();

  TimedRegistry timed(registry);
  TDxInstaller installer(timed);
  installer.SetInstallFileDir(machine.Machine().vendor_folder);
  TJclBorRADToolInstallation* ide = installer.IDEs().Installations(0);
  installer.SetOptions(ide, {dxioAddBrowsingPath, dxioNativeLookAndFeel, dxioCompileWin64Library});
  installer.SetJobs(1);
  const ScopedProcessVariable no_work("DCCSIM_NO_WORK", "1");
  // Drops the calls made by SetInstallFileDir and SetOptions, so that the figures hold the install
  // alone.
  timed.ResetUse();
  timed.WatchFile(file_name);
  const Stopwatch install;
  installer.Install({ide});
  round.install_seconds = install.Seconds();
  round.registry = timed.Use();
  return round;
}

}  // namespace

RegistrySizeFigures RunRegistrySizeBenchmark(const WorkFolder& work, std::size_t large_bytes) {
  RegistrySizeFigures figures;
  figures.small = RunRound(work, "registry-small", 0);
  figures.large = RunRound(work, "registry-large", large_bytes);
  return figures;
}

}  // namespace quaystone::bench
