/*
 * Records what registry values, keys and option files were before a run changes them, and stores
 * the record through WriteRunJournal. A thing must be noted before it is changed, since the Note
 * methods take the present state as the prior one. Flush stores the notes, and NoteWritten adds
 * the state after the changes. One mutex guards the journal and its two flags: dirty_ for notes
 * not yet stored, written_ for a journal stored at least once.
 */
#include "platform/change_journal.h"

#include <algorithm>
#include <atomic>

#include "base/text.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace quaystone {
namespace {

// Not owned: a journal must outlive the scope that made it active.
std::atomic<ChangeJournal*> active_journal{nullptr};

bool SameName(std::string_view left, std::string_view right) { return SameText(left, right); }

// The key's parent path; empty for a key directly below the hive.
std::string ParentKey(std::string_view key) {
  const std::size_t slash = key.rfind('\\');
  return slash == std::string_view::npos ? std::string() : std::string(key.substr(0, slash));
}

// Lets "\Software\X" and "Software\X" count as one key when notes are compared.
std::string WithoutLeadingSlash(std::string_view key) {
  return std::string(!key.empty() && key.front() == '\\' ? key.substr(1) : key);
}

}  // namespace

ChangeJournal::ChangeJournal(Registry& registry, std::string command, std::vector<std::string> ides)
    : registry_(registry) {
  journal_.id = NewRunId(registry);
  journal_.started = UtcNow();
  journal_.command = std::move(command);
  journal_.ides = std::move(ides);
}

bool ChangeJournal::HoldsChanges() const {
  const std::lock_guard lock(mutex_);
  return written_ || dirty_;
}

// Applies to later notes only; those already made keep the name they were given.
void ChangeJournal::SetCurrentIde(std::string name) {
  const std::lock_guard lock(mutex_);
  current_ide_ = std::move(name);
}

void ChangeJournal::NoteValue(RegistryHive hive, std::string_view key, std::string_view name) {
  const std::lock_guard lock(mutex_);
  NoteValueLocked(hive, WithoutLeadingSlash(key), std::string(name));
}

// Expects mutex_ to be held: NoteValue and NoteKeyTree take it, the latter once for the whole
// tree.
void ChangeJournal::NoteValueLocked(RegistryHive hive, const std::string& key, const std::string& name) {
  const bool known =
      std::any_of(journal_.values.begin(), journal_.values.end(), [&](const JournalValue& value) {
        return value.hive == hive && SameName(value.key, key) && SameName(value.name, name);
      });
  // The first note holds. A second one could read what the run has already written and lose the
  // true prior value.
  if (known) return;
  JournalValue value;
  value.hive = hive;
  value.key = key;
  value.name = name;
  value.ide = current_ide_;
  value.prior = registry_.ReadValue(hive, key, name);
  if (value.prior) {
    // Keeps the value's place in the listing: with the names A, B and C, a note of B records C as
    // next_name. The last value records none.
    const std::vector<std::string> names = registry_.ValueNames(hive, key);
    const auto at =
        std::find_if(names.begin(), names.end(), [&](const std::string& n) { return SameName(n, name); });
    if (at != names.end() && std::next(at) != names.end()) value.next_name = *std::next(at);
  }
  journal_.values.push_back(std::move(value));
  dirty_ = true;
}

void ChangeJournal::NoteKey(RegistryHive hive, std::string_view key) {
  const std::lock_guard lock(mutex_);
  std::string outermost;
  // Climbs until a key exists. If "A" exists but "A\B" does not, noting "A\B\C" records "A\B", the
  // topmost key about to be created. A key that exists records nothing.
  for (std::string path = WithoutLeadingSlash(key); !path.empty() && !registry_.KeyExists(hive, path);
       path = ParentKey(path)) {
    outermost = path;
  }
  if (outermost.empty()) return;
  const bool known =
      std::any_of(journal_.created_keys.begin(), journal_.created_keys.end(),
                  [&](const JournalKey& k) { return k.hive == hive && SameName(k.key, outermost); });
  if (known) return;
  journal_.created_keys.push_back({hive, outermost, current_ide_});
  dirty_ = true;
}

void ChangeJournal::NoteKeyTree(RegistryHive hive, std::string_view key) {
  const std::lock_guard lock(mutex_);
  const std::string path = WithoutLeadingSlash(key);
  // Keys still to visit; a list instead of recursion, so the depth of the tree does not use up the
  // call stack.
  std::vector<std::string> pending{path};
  while (!pending.empty()) {
    const std::string current = pending.back();
    pending.pop_back();
    for (const std::string& name : registry_.ValueNames(hive, current)) NoteValueLocked(hive, current, name);
    for (const std::string& sub : registry_.SubKeyNames(hive, current))
      pending.push_back(current + "\\" + sub);
  }
}

void ChangeJournal::NoteOptionProperty(const std::string& path, std::string_view property,
                                       std::string_view platform, bool per_platform) {
  const std::lock_guard lock(mutex_);
  auto file = std::find_if(journal_.files.begin(), journal_.files.end(),
                           [&](const JournalFile& f) { return f.path == path; });
  if (file == journal_.files.end()) {
    JournalFile noted;
    noted.path = path;
    noted.ide = current_ide_;
    // The entry joins the journal only after its bytes are read, so an Error here leaves no
    // half-filled entry behind.
    noted.prior_bytes = ReadFileBytes(path);
    const std::string backup = path + ".bak";
    if (FileExists(backup)) noted.prior_backup_bytes = ReadFileBytes(backup);
    journal_.files.push_back(std::move(noted));
    // push_back may have moved the entries, so the iterator is taken anew.
    file = std::prev(journal_.files.end());
    dirty_ = true;
  }
  const bool known = std::any_of(
      file->properties.begin(), file->properties.end(),
      [&](const JournalProperty& p) { return SameName(p.name, property) && p.platform == platform; });
  if (known) return;
  file->properties.push_back({std::string(property), std::string(platform), per_platform});
  dirty_ = true;
}

void ChangeJournal::Flush() {
  const std::lock_guard lock(mutex_);
  if (!dirty_) return;
  WriteRunJournal(registry_, journal_);
  // Changed only after the write has returned: if it throws, the notes stay dirty and the next
  // Flush stores them.
  dirty_ = false;
  written_ = true;
}

void ChangeJournal::NoteWritten() {
  const std::lock_guard lock(mutex_);
  if (!written_ && !dirty_) return;
  for (JournalValue& value : journal_.values) {
    value.after = registry_.ReadValue(value.hive, value.key, value.name);
    // Tells a value found absent after the run from one whose later state was not read.
    value.after_known = true;
  }
  for (JournalFile& file : journal_.files) {
    // A file that is gone by now is recorded as having no bytes, which differs from an empty file.
    file.after_bytes = FileExists(file.path) ? std::optional(ReadFileBytes(file.path)) : std::nullopt;
  }
  WriteRunJournal(registry_, journal_);
  dirty_ = false;
  written_ = true;
}

void ChangeJournal::Close(const std::string& outcome) {
  {
    const std::lock_guard lock(mutex_);
    journal_.outcome = outcome;
    if (!written_ && !dirty_) return;  // the run changed nothing: no journal
    // The outcome itself is not stored yet, even when all notes are.
    dirty_ = true;
  }
  // Called after the block has released mutex_, because NoteWritten locks it itself.
  NoteWritten();
}

ChangeJournal* ActiveChangeJournal() { return active_journal.load(); }

// Remembers the journal that was active before, so scopes can nest; they must end in the reverse
// order of their start.
ActiveChangeJournalScope::ActiveChangeJournalScope(ChangeJournal* journal)
    : previous_(active_journal.exchange(journal)) {}

ActiveChangeJournalScope::~ActiveChangeJournalScope() { active_journal = previous_; }

}  // namespace quaystone
