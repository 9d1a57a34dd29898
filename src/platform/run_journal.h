#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry.h"

namespace quaystone {

// A registry value that a run changed, with its state before the run (none:
// it did not exist) and, once the run wrote it, the state it left.
struct JournalValue {
  RegistryHive hive = RegistryHive::CurrentUser;
  std::string key;
  std::string name;
  std::optional<RegistryValue> prior;
  // The value that followed it in its key before the run, so that a value put
  // back stands where it stood; empty when it was the last or did not exist.
  std::string next_name;
  bool after_known = false;  // false: the run may have been killed before it wrote the value
  std::optional<RegistryValue> after;
  std::string ide;  // the IDE the run worked on when it first changed it; empty when not known
};

// A registry key that a run created (the outermost one of those it created).
struct JournalKey {
  RegistryHive hive = RegistryHive::CurrentUser;
  std::string key;
  std::string ide;
};

// A property of an IDE option file that a run changed, for one platform.
struct JournalProperty {
  std::string name;
  std::string platform;
  bool per_platform = false;  // kept in the platform's own group (else in the first group)
};

// An option file that a run rewrote: its bytes before the run, the properties
// it changed, and the bytes the run left once it wrote them; and the backup
// copy that stood beside it (which a rewrite deletes).
struct JournalFile {
  std::string path;
  std::string prior_bytes;
  std::vector<JournalProperty> properties;
  std::optional<std::string> after_bytes;
  std::optional<std::string> prior_backup_bytes;
  std::string ide;
};

// The journal of one run: what it was, how it ended (empty while it runs, or
// when it was killed), and what it changed.
struct RunJournal {
  std::string id;       // also the file's name, without ".json"
  std::string started;  // UTC, as 2026-12-21T08:50:46Z
  std::string command;  // "install" or "uninstall"
  std::vector<std::string> ides;
  std::string outcome;   // "done", "stopped", "failed: message"; empty: the run did not end
  std::string restored;  // UTC time of the restore that put it back; empty when not restored
  std::vector<JournalValue> values;
  std::vector<JournalKey> created_keys;
  std::vector<JournalFile> files;

  bool Open() const { return outcome.empty(); }
  bool Restorable() const {
    return restored.empty() && (!values.empty() || !created_keys.empty() || !files.empty());
  }
};

// Content in, content out: one JSON document. Parse raises an Error naming
// file_name when the text is not a journal.
std::string SerializeRunJournal(const RunJournal& journal);
RunJournal ParseRunJournal(std::string_view text, const std::string& file_name);

// The journal files live in registry.JournalFolder(), one per run, named by
// the run's id; ids sort in the order the runs started.
std::string RunJournalFile(const Registry& registry, const std::string& id);
// Writes the journal atomically, creating the folder where needed.
void WriteRunJournal(const Registry& registry, const RunJournal& journal);
// Every journal of the folder, oldest first; a file that cannot be read is
// passed over (a journal is never needed for anything but a restore).
std::vector<RunJournal> ReadRunJournals(const Registry& registry);
// The ids of the journals of the folder, oldest first, reading none.
std::vector<std::string> RunJournalIds(const Registry& registry);
// The newest of them, reading no other: what every start looks at.
std::optional<RunJournal> ReadLastRunJournal(const Registry& registry);
// A new run id from the present time and the process, such as
// 20261221T085046.123Z-1234, that no journal of the folder has yet.
std::string NewRunId(const Registry& registry);
std::string UtcNow();

}  // namespace quaystone
