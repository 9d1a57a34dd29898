#include "engine/run_restore.h"

#include <algorithm>
#include <memory>

#include "base/error.h"
#include "installations/env_options.h"
#include "installations/option_file.h"
#include "platform/file_io.h"
#include "platform/file_lock.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "platform/run_lock.h"

namespace quaystone {
namespace {

bool SameValue(const std::optional<RegistryValue>& left, const std::optional<RegistryValue>& right) {
  if (!left || !right) return !left && !right;
  if (left->type != right->type) return false;
  return left->type == RegistryValueType::DWord ? left->number == right->number : left->text == right->text;
}

std::string HiveName(RegistryHive hive) {
  return hive == RegistryHive::LocalMachine ? "HKEY_LOCAL_MACHINE" : "HKEY_CURRENT_USER";
}

std::string ValueName(const JournalValue& value) {
  return HiveName(value.hive) + "\\" + value.key + " \"" + value.name + "\"";
}

RunJournal LoadJournal(const Registry& registry, const std::string& run_id) {
  if (run_id.empty()) {
    std::optional<RunJournal> last = ReadLastRunJournal(registry);
    if (!last)
      throw Error("No run has been recorded in " + registry.JournalFolder() + ": nothing to restore");
    return std::move(*last);
  }
  const std::string file = RunJournalFile(registry, run_id);
  if (!FileExists(file)) {
    throw Error("There is no run " + run_id + " in " + registry.JournalFolder() +
                "; quaystone-cli history lists the runs");
  }
  return ParseRunJournal(ReadFileBytes(file), file);
}

// Whether someone changed the value since the run left it: the run's own
// state is known, and the value is now neither that nor the one before.
bool ChangedSince(const JournalValue& value, const std::optional<RegistryValue>& current) {
  return value.after_known && !SameValue(current, value.after) && !SameValue(current, value.prior);
}

void RestoreValues(Registry& registry, const RunJournal& journal, bool force, RestoreReport& report) {
  // The values the run added go first, then the others in the reverse order
  // of the run's changes, so that each value's follower stands when it goes back.
  for (const JournalValue& value : journal.values) {
    if (value.prior) continue;
    const std::optional<RegistryValue> current = registry.ReadValue(value.hive, value.key, value.name);
    if (!current) continue;
    const RestoredSetting setting{value.ide, RestoreChange::ValueRemoved, ValueName(value)};
    if (!force && ChangedSince(value, current)) {
      report.left_alone.push_back(setting);
      continue;
    }
    registry.DeleteValue(value.hive, value.key, value.name);
    report.put_back.push_back(setting);
  }
  for (auto value = journal.values.rbegin(); value != journal.values.rend(); ++value) {
    if (!value->prior) continue;
    const std::optional<RegistryValue> current = registry.ReadValue(value->hive, value->key, value->name);
    const RestoredSetting setting{value->ide, RestoreChange::ValuePutBack, ValueName(*value)};
    if (!force && ChangedSince(*value, current)) {
      report.left_alone.push_back(setting);
      continue;
    }
    // Written even when it holds its old content again: it may stand elsewhere.
    registry.WriteValueBefore(value->hive, value->key, value->name, *value->prior, value->next_name);
    if (!SameValue(current, value->prior)) report.put_back.push_back(setting);
  }
}

bool HoldsValues(const Registry& registry, RegistryHive hive, const std::string& key) {
  if (!registry.ValueNames(hive, key).empty()) return true;
  for (const std::string& sub : registry.SubKeyNames(hive, key)) {
    if (HoldsValues(registry, hive, key + "\\" + sub)) return true;
  }
  return false;
}

void RemoveCreatedKeys(Registry& registry, const RunJournal& journal, bool force, RestoreReport& report) {
  for (auto key = journal.created_keys.rbegin(); key != journal.created_keys.rend(); ++key) {
    if (!registry.KeyExists(key->hive, key->key)) continue;
    RestoredSetting setting{key->ide, RestoreChange::KeyRemoved, HiveName(key->hive) + "\\" + key->key};
    if (!force && HoldsValues(registry, key->hive, key->key)) {
      setting.setting += " (the run created it; it holds values set since)";
      report.left_alone.push_back(setting);
      continue;
    }
    registry.DeleteKey(key->hive, key->key);
    report.put_back.push_back(setting);
  }
}

// A property as the given bytes of the option file hold it.
std::optional<std::string> PropertyIn(const std::string& bytes, const JournalFile& file,
                                      const JournalProperty& property) {
  const EnvOptionsText text(DecodeOptionFile(bytes).text, file.path);
  return text.Property(property.name, property.platform);
}

// Someone rewrote the file after the run: only the properties that the run
// changed and that still hold what it left go back.
void RestoreProperties(const JournalFile& file, const std::string& current_bytes, bool force,
                       RestoreReport& report) {
  OptionFileContent content = DecodeOptionFile(current_bytes);
  EnvOptionsText text(content.text, file.path);
  std::vector<RestoredSetting> put_back;
  for (const JournalProperty& property : file.properties) {
    const std::optional<std::string> prior = PropertyIn(file.prior_bytes, file, property);
    const std::optional<std::string> after = PropertyIn(*file.after_bytes, file, property);
    const std::optional<std::string> current = text.Property(property.name, property.platform);
    const RestoredSetting setting{file.ide, RestoreChange::PropertyPutBack,
                                  file.path + " " + property.name + " (" + property.platform + ")"};
    if (current == prior) continue;
    if (current != after && !force) {
      report.left_alone.push_back(setting);
      continue;
    }
    const NewOptionPlace place =
        property.per_platform ? NewOptionPlace::PlatformGroup : NewOptionPlace::FirstUnconditionalGroup;
    if (!prior) {
      text.RemoveProperty(property.name, property.platform, place);
    } else {
      text.SetProperty(property.name, property.platform, *prior, place);
    }
    put_back.push_back(setting);
  }
  if (put_back.empty()) return;
  content.text = text.Text();
  WriteOptionFile(file.path, content);
  // Said only once the file holds them.
  report.put_back.insert(report.put_back.end(), put_back.begin(), put_back.end());
}

void RestoreFile(const JournalFile& file, bool force, RestoreReport& report) {
  const std::string backup = file.path + ".bak";
  if (file.prior_backup_bytes && !FileExists(backup)) {
    WriteFileAtomically(backup, *file.prior_backup_bytes);
    report.put_back.push_back({file.ide, RestoreChange::FilePutBack, backup});
  }
  const std::string current = FileExists(file.path) ? ReadFileBytes(file.path) : std::string();
  if (current == file.prior_bytes) return;
  // As the run left it (or the run was killed before it said how): the
  // whole file goes back, byte for byte.
  if (force || !file.after_bytes || current == *file.after_bytes) {
    WriteFileAtomically(file.path, file.prior_bytes);
    report.put_back.push_back({file.ide, RestoreChange::FilePutBack, file.path});
    return;
  }
  RestoreProperties(file, current, force, report);
}

// A file that cannot be read or written does not keep the others from going back.
void RestoreFiles(const RunJournal& journal, bool force, RestoreReport& report) {
  for (const JournalFile& file : journal.files) {
    try {
      RestoreFile(file, force, report);
    } catch (const std::exception& error) {
      report.errors.push_back(file.path + ": " + error.what());
    }
  }
}

}  // namespace

RestoreReport RestoreRun(Registry& registry, const std::string& run_id, bool force) {
  const std::unique_ptr<FileLock> run_lock = TakeRunLock(registry);
  RunJournal journal = LoadJournal(registry, run_id);
  if (!journal.restored.empty()) {
    throw Error("The run " + journal.id + " was restored already (" + journal.restored +
                "); quaystone-cli history lists the runs");
  }
  RestoreReport report;
  report.run_id = journal.id;
  report.command = journal.command;
  report.started = journal.started;
  report.ides = journal.ides;
  {
    RegistryBatch batch(registry);
    RestoreValues(registry, journal, force, report);
    RemoveCreatedKeys(registry, journal, force, report);
    batch.Commit();
  }
  RestoreFiles(journal, force, report);
  if (journal.command == "uninstall") {
    report.notes.push_back(
        "The package files that the uninstall deleted are not brought back: install again to build them.");
  }
  // With settings left alone the run stays restorable, for a --force; after
  // an error, for another try.
  if (report.left_alone.empty() && report.errors.empty()) {
    journal.restored = UtcNow();
    WriteRunJournal(registry, journal);
  }
  return report;
}

std::optional<RunJournal> UnfinishedRun(const Registry& registry) {
  std::optional<RunJournal> last = ReadLastRunJournal(registry);
  if (!last || !last->Open() || !last->restored.empty()) return std::nullopt;
  // A run that holds the lock is under way, not killed.
  if (!TryLockFileExclusively(registry.RunLockFile(), std::to_string(CurrentProcessId()) + "\n")) {
    return std::nullopt;
  }
  return last;
}

}  // namespace quaystone
