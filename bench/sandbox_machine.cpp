/*
 * Builds a sandbox, opens its registry file and redirects two known folders to it. The redirection
 * belongs to the whole process, so with several machines alive the last one made current is in
 * force.
 */
#include "sandbox_machine.h"

#include "base/error.h"
#include "platform/known_folders.h"
#include "platform/paths.h"
#include "platform/registry_file.h"
#include "util/file_routines.h"

namespace quaystone::bench {

SandboxMachine::SandboxMachine(const SandboxOptions& options)
    : sandbox_(BuildSandbox(options)), executable_folder_(sandbox_.root + PathDelim + "bench-executable") {
  if (!ForceDirectories(executable_folder_)) throw Error("Cannot create the folder " + executable_folder_);
  registry_ = OpenRegistryFile(sandbox_.registry_file);
  // Comes last: if a step above throws, the destructor does not run and no override is left
  // behind.
  MakeCurrent();
}

// Clears both overrides, whichever sandbox set them; another machine still in use needs
// MakeCurrent afterwards.
SandboxMachine::~SandboxMachine() {
  OverrideKnownFolder(KnownFolder::ApplicationData, std::nullopt);
  OverrideKnownFolder(KnownFolder::Executable, std::nullopt);
}

void SandboxMachine::MakeCurrent() const {
  OverrideKnownFolder(KnownFolder::ApplicationData, sandbox_.app_data_folder);
  OverrideKnownFolder(KnownFolder::Executable, executable_folder_);
}

}  // namespace quaystone::bench
