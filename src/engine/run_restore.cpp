#include "engine/run_restore.h"

#include <algorithm>
#include <memory>
#include <set>
#include <tuple>

#include "base/error.h"
#include "base/text.h"
#include "engine/current_option_files.h"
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

// Where a restore finds the settings as they are now, and whether it puts
// them back or only says what it would do.
struct RestoreContext {
  Registry& registry;
  CurrentOptionFiles& files;
  bool force = false;
  bool trial = false;  // change nothing
};

// A registry value as the registry names it: keys and names ignore case.
using ValueId = std::tuple<RegistryHive, std::string, std::string>;

ValueId IdOf(RegistryHive hive, std::string_view key, std::string_view name) {
  return {hive, LowerCase(key), LowerCase(name)};
}

// Whether someone changed the value since the run left it: the run's own
// state is known, and the value is now neither that nor the one before.
bool ChangedSince(const JournalValue& value, const std::optional<RegistryValue>& current) {
  return value.after_known && !SameValue(current, value.after) && !SameValue(current, value.prior);
}

// removed gets the values that the restore deletes (or, on trial, would).
void RestoreValues(const RestoreContext& context, const RunJournal& journal, RestoreReport& report,
                   std::set<ValueId>& removed) {
  Registry& registry = context.registry;
  // The values the run added go first, then the others in the reverse order
  // of the run's changes, so that each value's follower stands when it goes back.
  for (const JournalValue& value : journal.values) {
    if (value.prior) continue;
    const std::optional<RegistryValue> current = registry.ReadValue(value.hive, value.key, value.name);
    if (!current) continue;
    const RestoredSetting setting{value.ide, RestoreChange::ValueRemoved, RestoredValueName(value)};
    if (!context.force && ChangedSince(value, current)) {
      report.left_alone.push_back(setting);
      continue;
    }
    if (!context.trial) registry.DeleteValue(value.hive, value.key, value.name);
    removed.insert(IdOf(value.hive, value.key, value.name));
    report.put_back.push_back(setting);
  }
  for (auto value = journal.values.rbegin(); value != journal.values.rend(); ++value) {
    if (!value->prior) continue;
    const std::optional<RegistryValue> current = registry.ReadValue(value->hive, value->key, value->name);
    const RestoredSetting setting{value->ide, RestoreChange::ValuePutBack, RestoredValueName(*value)};
    if (!context.force && ChangedSince(*value, current)) {
      report.left_alone.push_back(setting);
      continue;
    }
    // Written even when it holds its old content again: it may stand elsewhere.
    if (!context.trial)
      registry.WriteValueBefore(value->hive, value->key, value->name, *value->prior, value->next_name);
    if (!SameValue(current, value->prior)) report.put_back.push_back(setting);
  }
}

// Whether the key holds a value that the restore keeps (a trial leaves the
// removed ones in place).
bool HoldsValues(const Registry& registry, RegistryHive hive, const std::string& key,
                 const std::set<ValueId>& removed) {
  for (const std::string& name : registry.ValueNames(hive, key)) {
    if (!removed.contains(IdOf(hive, key, name))) return true;
  }
  for (const std::string& sub : registry.SubKeyNames(hive, key)) {
    if (HoldsValues(registry, hive, key + "\\" + sub, removed)) return true;
  }
  return false;
}

void RemoveCreatedKeys(const RestoreContext& context, const RunJournal& journal, RestoreReport& report,
                       const std::set<ValueId>& removed) {
  Registry& registry = context.registry;
  for (auto key = journal.created_keys.rbegin(); key != journal.created_keys.rend(); ++key) {
    if (!registry.KeyExists(key->hive, key->key)) continue;
    RestoredSetting setting{key->ide, RestoreChange::KeyRemoved, HiveName(key->hive) + "\\" + key->key};
    if (!context.force && HoldsValues(registry, key->hive, key->key, removed)) {
      setting.setting += " (the run created it; it holds values set since)";
      report.left_alone.push_back(setting);
      continue;
    }
    if (!context.trial) registry.DeleteKey(key->hive, key->key);
    report.put_back.push_back(setting);
  }
}

EnvOptionsText OptionText(const std::string& bytes, const JournalFile& file) {
  return EnvOptionsText(DecodeOptionFile(bytes).text, file.path);
}

// Someone rewrote the file after the run: only the properties that the run
// changed and that still hold what it left go back.
void RestoreProperties(const RestoreContext& context, const JournalFile& file,
                       const std::string& current_bytes, RestoreReport& report) {
  OptionFileContent content = DecodeOptionFile(current_bytes);
  EnvOptionsText text(content.text, file.path);
  const EnvOptionsText prior_text = OptionText(file.prior_bytes, file);
  const EnvOptionsText after_text = OptionText(*file.after_bytes, file);
  std::vector<RestoredSetting> put_back;
  for (const JournalProperty& property : file.properties) {
    const std::optional<std::string> prior = prior_text.Property(property.name, property.platform);
    const std::optional<std::string> after = after_text.Property(property.name, property.platform);
    const std::optional<std::string> current = text.Property(property.name, property.platform);
    const RestoredSetting setting{file.ide, RestoreChange::PropertyPutBack,
                                  RestoredPropertyName(file, property)};
    if (current == prior) continue;
    if (current != after && !context.force) {
      report.left_alone.push_back(setting);
      continue;
    }
    put_back.push_back(setting);
    if (context.trial) continue;
    const NewOptionPlace place =
        property.per_platform ? NewOptionPlace::PlatformGroup : NewOptionPlace::FirstUnconditionalGroup;
    if (!prior) {
      text.RemoveProperty(property.name, property.platform, place);
    } else {
      text.SetProperty(property.name, property.platform, *prior, place);
    }
  }
  if (put_back.empty()) return;
  if (!context.trial) {
    content.text = text.Text();
    WriteOptionFile(file.path, content);
  }
  // Said only once the file holds them.
  report.put_back.insert(report.put_back.end(), put_back.begin(), put_back.end());
}

void RestoreFile(const RestoreContext& context, const JournalFile& file, RestoreReport& report) {
  const std::string backup = file.path + ".bak";
  if (file.prior_backup_bytes && !context.files.Exists(backup)) {
    if (!context.trial) WriteFileAtomically(backup, *file.prior_backup_bytes);
    report.put_back.push_back({file.ide, RestoreChange::FilePutBack, backup});
  }
  const std::string current = context.files.Bytes(file.path).value_or(std::string());
  if (current == file.prior_bytes) return;
  // As the run left it (or the run was killed before it said how): the
  // whole file goes back, byte for byte.
  if (context.force || !file.after_bytes || current == *file.after_bytes) {
    if (!context.trial) WriteFileAtomically(file.path, file.prior_bytes);
    report.put_back.push_back({file.ide, RestoreChange::FilePutBack, file.path});
    return;
  }
  RestoreProperties(context, file, current, report);
}

// A file that cannot be read or written does not keep the others from going back.
void RestoreFiles(const RestoreContext& context, const RunJournal& journal, RestoreReport& report) {
  for (const JournalFile& file : journal.files) {
    try {
      RestoreFile(context, file, report);
    } catch (const std::exception& error) {
      report.errors.push_back(file.path + ": " + error.what());
    }
  }
}

RestoreReport ReportOf(const RunJournal& journal) {
  RestoreReport report;
  report.run_id = journal.id;
  report.command = journal.command;
  report.started = journal.started;
  report.ides = journal.ides;
  return report;
}

void RestoreSettings(const RestoreContext& context, const RunJournal& journal, RestoreReport& report) {
  std::set<ValueId> removed;
  RestoreValues(context, journal, report, removed);
  RemoveCreatedKeys(context, journal, report, removed);
}

}  // namespace

std::string RestoredValueName(const JournalValue& value) {
  return HiveName(value.hive) + "\\" + value.key + " \"" + value.name + "\"";
}

std::string RestoredPropertyName(const JournalFile& file, const JournalProperty& property) {
  return file.path + " " + property.name + " (" + property.platform + ")";
}

RestoreReport RestoreRun(Registry& registry, const std::string& run_id, bool force) {
  const std::unique_ptr<FileLock> run_lock = TakeRunLock(registry);
  RunJournal journal = LoadJournal(registry, run_id);
  if (!journal.restored.empty()) {
    throw Error("The run " + journal.id + " was restored already (" + journal.restored +
                "); quaystone-cli history lists the runs");
  }
  RestoreReport report = ReportOf(journal);
  CurrentOptionFiles files;
  const RestoreContext context{registry, files, force, false};
  {
    RegistryBatch batch(registry);
    RestoreSettings(context, journal, report);
    batch.Commit();
  }
  RestoreFiles(context, journal, report);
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

RestoreReport TryRestore(Registry& registry, const RunJournal& journal, CurrentOptionFiles& files) {
  RestoreReport report = ReportOf(journal);
  const RestoreContext context{registry, files, false, true};
  RestoreSettings(context, journal, report);
  RestoreFiles(context, journal, report);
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
