#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/run_journal.h"

namespace quaystone {

class CurrentOptionFiles;

// What a restore does to one setting.
enum class RestoreChange { ValuePutBack, ValueRemoved, KeyRemoved, PropertyPutBack, FilePutBack };

// A setting that a restore put back, or left alone (then change is what it
// would have done).
struct RestoredSetting {
  std::string ide;  // the IDE the run changed it for; empty when its journal does not say
  RestoreChange change = RestoreChange::ValuePutBack;
  std::string setting;  // the registry value or key, the file, or the file and property
};

// What a restore did: the settings it put back, those it left alone because
// they changed after the run (put back anyway with force), those that an
// error kept it from putting back, and what it cannot bring back.
struct RestoreReport {
  std::string run_id;
  std::string command;  // the run's: "install" or "uninstall"
  std::string started;
  std::vector<std::string> ides;  // the run's IDEs, in its order
  std::vector<RestoredSetting> put_back;
  std::vector<RestoredSetting> left_alone;
  std::vector<std::string> errors;  // each naming the file at fault
  std::vector<std::string> notes;
};

// Puts every setting that the run changed back as it was before the run,
// removes the keys it created, and marks its journal as restored. run_id
// empty: the last run. Takes the run lock. Raises an Error naming the run when
// there is none of that id, or it was restored already.
RestoreReport RestoreRun(Registry& registry, const std::string& run_id, bool force);

// How a restore names a registry value and an option-file property of a run
// (RestoredSetting::setting).
std::string RestoredValueName(const JournalValue& value);
std::string RestoredPropertyName(const JournalFile& file, const JournalProperty& property);

// What RestoreRun (without force) would do now to the journal's run, with
// nothing changed and no lock taken: judged on the registry as it is and on
// the option files as files holds them, which a look at many runs shares so
// that it reads each file once. Its left_alone are the settings that a
// restore now keeps as changed since the run.
RestoreReport TryRestore(Registry& registry, const RunJournal& journal, CurrentOptionFiles& files);

// The last run, when it did not end (it was killed, or its machine stopped)
// and no run holds the run lock now, and it was not restored since.
std::optional<RunJournal> UnfinishedRun(const Registry& registry);

}  // namespace quaystone
