#include "cli/unfinished_run_note.h"

#include "base/error.h"
#include "cli/machine_registry.h"
#include "engine/run_restore.h"

namespace quaystone {

void NoteUnfinishedRun(const CliEnvironment& environment, std::ostream& err) {
  try {
    const std::unique_ptr<Registry> registry = OpenCliRegistry(environment);
    const std::optional<RunJournal> run = UnfinishedRun(*registry);
    if (!run) return;
    err << "The " << run->command << " run " << run->id << " (started " << run->started
        << ") did not end: it was killed, or the machine stopped. To put back the settings it changed: "
        << "quaystone-cli restore " << run->id << std::endl;
  } catch (const Error&) {
    // The command itself reports a registry that cannot be read, if it needs one.
  }
}

}  // namespace quaystone
