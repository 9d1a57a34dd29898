#pragma once

#include <string_view>

#include "platform/change_journal.h"
#include "platform/forwarding_registry.h"

namespace quaystone {

// The machine's registry as a run changes it: while a journal is attached,
// the state of each value and key before its first change goes into the
// journal, which is flushed before the changes reach the machine: at the end
// of a batch that the machine holds, else at once.
class JournalingRegistry final : public ForwardingRegistry {
 public:
  explicit JournalingRegistry(Registry& machine) : ForwardingRegistry(machine) {}

  Registry& Machine() const { return Inner(); }
  // Null detaches; the journal must outlive its attachment.
  void SetJournal(ChangeJournal* journal) { journal_ = journal; }
  const ChangeJournal* Journal() const { return journal_; }

  void CreateKey(RegistryHive hive, std::string_view key) override;
  void WriteValue(RegistryHive hive, std::string_view key, std::string_view name,
                  const RegistryValue& value) override;
  void WriteValueBefore(RegistryHive hive, std::string_view key, std::string_view name,
                        const RegistryValue& value, std::string_view next_name) override;
  bool DeleteValue(RegistryHive hive, std::string_view key, std::string_view name) override;
  bool DeleteKey(RegistryHive hive, std::string_view key) override;
  void BeginBatch() override;
  void EndBatch() override;
  void WriteBatch() override;

 private:
  // Notes the value (and the key it may create) and, where the change reaches
  // the machine at once, flushes the journal.
  void NoteWrite(RegistryHive hive, std::string_view key, std::string_view name);
  void FlushUnlessBatched();
  // Before the batch is written: a journal that cannot be written takes the
  // batch's changes with it, so that none reaches the machine unrecorded.
  void FlushBeforeBatchWrite();

  ChangeJournal* journal_ = nullptr;
  int batch_depth_ = 0;
};

}  // namespace quaystone
