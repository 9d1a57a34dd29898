#pragma once

#include <memory>

#include "platform/registry.h"
#include "sandbox/sandbox.h"

namespace quaystone::bench {

// A sandbox built for the benchmark and made this process's machine while the
// object lives: its registry file opened, its application-data folder and an
// executable folder without a Profile.ini (so the built-in catalogue serves)
// put in place of the system's.
class SandboxMachine {
 public:
  // Builds the sandbox below options.root; the executable folder is made
  // beside it.
  explicit SandboxMachine(const SandboxOptions& options);
  ~SandboxMachine();
  SandboxMachine(const SandboxMachine&) = delete;
  SandboxMachine& operator=(const SandboxMachine&) = delete;

  const Sandbox& Machine() const { return sandbox_; }
  Registry& MachineRegistry() { return *registry_; }
  // Points the known folders at this sandbox again (after another one took them).
  void MakeCurrent() const;

 private:
  Sandbox sandbox_;
  std::string executable_folder_;
  std::unique_ptr<Registry> registry_;
};

}  // namespace quaystone::bench
