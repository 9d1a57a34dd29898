#include "engine/later_run_changes.h"

#include <set>
#include <string>

#include "base/text.h"
#include "engine/current_option_files.h"
#include "engine/run_restore.h"

namespace quaystone {
namespace {

// The settings that a run changed, as a restore names them; registry keys
// and names ignore case.
void AddSettingsOf(const RunJournal& journal, std::set<std::string>& settings) {
  for (const JournalValue& value : journal.values) settings.insert(LowerCase(RestoredValueName(value)));
  for (const JournalFile& file : journal.files) {
    for (const JournalProperty& property : file.properties)
      settings.insert(LowerCase(RestoredPropertyName(file, property)));
  }
}

}  // namespace

std::vector<LaterChanges> SettingsChangedSinceRuns(Registry& registry,
                                                   const std::vector<RunJournal>& journals) {
  std::vector<LaterChanges> changes(journals.size());
  CurrentOptionFiles files;
  // Within a batch a registry file is looked at once, not at every value
  // read; nothing is written, so its end writes nothing.
  RegistryBatch registry_once(registry);
  // From the newest back, so that the settings of the later runs are at hand.
  std::set<std::string> changed_later;
  for (std::size_t index = journals.size(); index-- > 0;) {
    const RunJournal& journal = journals[index];
    if (!journal.Restorable()) continue;
    const RestoreReport report = TryRestore(registry, journal, files);
    changes[index].changed_since = static_cast<int>(report.left_alone.size());
    for (const RestoredSetting& setting : report.left_alone) {
      if (changed_later.contains(LowerCase(setting.setting))) ++changes[index].by_later_runs;
    }
    AddSettingsOf(journal, changed_later);
  }
  registry_once.Commit();
  return changes;
}

}  // namespace quaystone
