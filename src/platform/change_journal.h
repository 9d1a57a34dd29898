#pragma once

#include <mutex>
#include <string>
#include <string_view>

#include "platform/registry.h"
#include "platform/run_journal.h"

namespace quaystone {

// The journal of the run under way: what each setting was before the run
// first changed it. The changes come through a JournalingRegistry and the
// option-file edits; Flush writes what was noted before the changes it
// describes reach the machine. Safe from several threads.
class ChangeJournal {
 public:
  // registry is the machine's (not the journaling one): priors are read from
  // it and the journal lives in its JournalFolder. Nothing is written before
  // the first change.
  ChangeJournal(Registry& registry, std::string command, std::vector<std::string> ides);
  ChangeJournal(const ChangeJournal&) = delete;
  ChangeJournal& operator=(const ChangeJournal&) = delete;

  const std::string& Id() const { return journal_.id; }
  // Whether the run has changed something (its journal is written, or is to
  // be before the change reaches the machine).
  bool HoldsChanges() const;

  // The IDE that the changes noted from now on are for.
  void SetCurrentIde(std::string name);

  // Before a value is written or deleted; once per value and run.
  void NoteValue(RegistryHive hive, std::string_view key, std::string_view name);
  // Before a key (and its missing parents) may be created.
  void NoteKey(RegistryHive hive, std::string_view key);
  // Before a key is deleted: every value below it.
  void NoteKeyTree(RegistryHive hive, std::string_view key);
  // Before the option file at path is rewritten to change property for
  // platform; the file's bytes, and its backup's, are read at the first one.
  void NoteOptionProperty(const std::string& path, std::string_view property, std::string_view platform,
                          bool per_platform);

  // Writes the journal when it holds something not yet written.
  void Flush();
  // After a batch of changes has reached the machine: records the state that
  // each noted setting now has, so that a restore can tell a setting changed
  // since.
  void NoteWritten();
  // The run's end: its outcome, and the states it left.
  void Close(const std::string& outcome);

 private:
  void NoteValueLocked(RegistryHive hive, const std::string& key, const std::string& name);

  Registry& registry_;
  mutable std::mutex mutex_;
  RunJournal journal_;
  bool dirty_ = false;
  bool written_ = false;  // the file exists
  std::string current_ide_;
};

// The journal of the run in progress in this process, for the edits that do
// not pass through the registry (option files); null outside a run.
ChangeJournal* ActiveChangeJournal();
class ActiveChangeJournalScope {
 public:
  explicit ActiveChangeJournalScope(ChangeJournal* journal);
  ~ActiveChangeJournalScope();
  ActiveChangeJournalScope(const ActiveChangeJournalScope&) = delete;
  ActiveChangeJournalScope& operator=(const ActiveChangeJournalScope&) = delete;

 private:
  ChangeJournal* previous_;
};

}  // namespace quaystone
