#include "engine/later_run_changes.h"

#include <map>
#include <string>
#include <tuple>

#include "base/text.h"

namespace quaystone {
namespace {

// A registry value as the registry names it: keys and names ignore case.
using ValueId = std::tuple<RegistryHive, std::string, std::string>;

ValueId IdOf(const JournalValue& value) { return {value.hive, LowerCase(value.key), LowerCase(value.name)}; }

bool SameState(const std::optional<RegistryValue>& left, const std::optional<RegistryValue>& right) {
  if (!left || !right) return !left && !right;
  if (left->type != right->type) return false;
  return left->type == RegistryValueType::DWord ? left->number == right->number : left->text == right->text;
}

// What the newest run of those seen so far left in each setting.
struct LastStates {
  std::map<ValueId, const JournalValue*> values;
  std::map<std::string, const JournalFile*> files;
};

int ChangedAfter(const RunJournal& journal, const LastStates& later) {
  int changed = 0;
  for (const JournalValue& value : journal.values) {
    const auto found = later.values.find(IdOf(value));
    if (found == later.values.end()) continue;
    const JournalValue& last = *found->second;
    // As the restore judges it: without the state the run left, there is no
    // check; a value as the run left it, or as it was before, goes back.
    if (!value.after_known) continue;
    if (!last.after_known || (!SameState(last.after, value.after) && !SameState(last.after, value.prior)))
      ++changed;
  }
  for (const JournalFile& file : journal.files) {
    const auto found = later.files.find(file.path);
    if (found == later.files.end()) continue;
    const JournalFile& last = *found->second;
    if (!file.after_bytes) continue;
    if (!last.after_bytes ||
        (*last.after_bytes != *file.after_bytes && *last.after_bytes != file.prior_bytes))
      ++changed;
  }
  return changed;
}

}  // namespace

std::vector<int> SettingsChangedByLaterRuns(const std::vector<RunJournal>& journals) {
  std::vector<int> counts(journals.size(), 0);
  // From the newest back: each run is compared with the newest later run
  // that changed the same setting, which is what that setting holds now.
  LastStates later;
  for (std::size_t index = journals.size(); index-- > 0;) {
    const RunJournal& journal = journals[index];
    counts[index] = ChangedAfter(journal, later);
    if (!journal.restored.empty()) continue;  // its settings went back to what the run before left
    for (const JournalValue& value : journal.values) later.values.try_emplace(IdOf(value), &value);
    for (const JournalFile& file : journal.files) later.files.try_emplace(file.path, &file);
  }
  return counts;
}

}  // namespace quaystone
