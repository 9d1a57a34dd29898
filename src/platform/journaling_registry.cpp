/*
 * Puts a journal step in front of each change to the machine's registry: note the prior state,
 * flush the journal, then forward the change. While a batch is open on a machine that holds
 * batches, the flush waits for WriteBatch or the outermost EndBatch. The batch depth is counted
 * here even when no journal is attached, so a journal attached inside a batch finds the right
 * depth.
 */
#include "platform/journaling_registry.h"

namespace quaystone {

void JournalingRegistry::CreateKey(RegistryHive hive, std::string_view key) {
  if (journal_) {
    journal_->NoteKey(hive, key);
    FlushUnlessBatched();
  }
  Machine().CreateKey(hive, key);
}

void JournalingRegistry::WriteValue(RegistryHive hive, std::string_view key, std::string_view name,
                                    const RegistryValue& value) {
  NoteWrite(hive, key, name);
  Machine().WriteValue(hive, key, name, value);
}

void JournalingRegistry::WriteValueBefore(RegistryHive hive, std::string_view key, std::string_view name,
                                          const RegistryValue& value, std::string_view next_name) {
  NoteWrite(hive, key, name);
  Machine().WriteValueBefore(hive, key, name, value, next_name);
}

bool JournalingRegistry::DeleteValue(RegistryHive hive, std::string_view key, std::string_view name) {
  // A value that does not exist has no prior state to lose, so nothing is noted, but the call is
  // still forwarded for its answer.
  if (journal_ && Machine().ReadValue(hive, key, name)) {
    journal_->NoteValue(hive, key, name);
    FlushUnlessBatched();
  }
  return Machine().DeleteValue(hive, key, name);
}

bool JournalingRegistry::DeleteKey(RegistryHive hive, std::string_view key) {
  if (journal_ && Machine().KeyExists(hive, key)) {
    journal_->NoteKeyTree(hive, key);
    FlushUnlessBatched();
  }
  return Machine().DeleteKey(hive, key);
}

void JournalingRegistry::BeginBatch() {
  ++batch_depth_;
  Machine().BeginBatch();
}

void JournalingRegistry::EndBatch() {
  // An end without an open batch is ignored; this also covers the ends still to come after a
  // failed flush has set the depth to 0.
  if (batch_depth_ == 0) return;
  // The outermost end writes the batch: what it changes is in the journal first.
  if (batch_depth_ == 1) FlushBeforeBatchWrite();
  --batch_depth_;
  Machine().EndBatch();
}

void JournalingRegistry::WriteBatch() {
  if (batch_depth_ > 0) FlushBeforeBatchWrite();
  Machine().WriteBatch();
}

void JournalingRegistry::FlushBeforeBatchWrite() {
  if (!journal_) return;
  try {
    journal_->Flush();
  } catch (...) {
    // With three batches nested, a failure drops the depth from 3 to 0 at once, since the
    // discarded changes belonged to all of them.
    batch_depth_ = 0;
    Machine().DiscardBatch();
    throw;
  }
}

void JournalingRegistry::NoteWrite(RegistryHive hive, std::string_view key, std::string_view name) {
  if (!journal_) return;
  journal_->NoteKey(hive, key);
  journal_->NoteValue(hive, key, name);
  FlushUnlessBatched();
}

// Uses the journal unchecked, so callers test for null first.
void JournalingRegistry::FlushUnlessBatched() {
  if (batch_depth_ == 0 || !Machine().HoldsBatches()) journal_->Flush();
}

}  // namespace quaystone
