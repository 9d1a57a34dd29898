/*
 * Checks that a change made through JournalingRegistry is on record before it reaches the registry
 * below. The layers are stacked: a registry file at the bottom, WriteThroughRegistry over it as
 * the machine, and JournalingRegistry on top, with a ChangeJournal that also keeps its records in
 * the machine. At each change the machine reads the journals back through itself and notes whether
 * the value is already there. The test then closes the journal and checks the earlier values, the
 * created keys and the outcome it holds.
 */
#include "platform/journaling_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/registry_file.h"
#include "platform/run_journal.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::TempDir;

constexpr auto kUser = RegistryHive::CurrentUser;

// A registry that writes every change at once (as the Windows registry
// does), and notes, at each change, whether the journal on disk already
// holds the value changed.
class WriteThroughRegistry final : public ForwardingRegistry {
 public:
  explicit WriteThroughRegistry(Registry& inner) : ForwardingRegistry(inner) {}
  // Says that changes inside a batch are not held back until the commit, so the journal cannot
  // wait for the commit either.
  bool HoldsBatches() const override { return false; }
  void WriteValue(RegistryHive hive, std::string_view key, std::string_view name,
                  const RegistryValue& value) override {
    // The look at the journal must come before the change is forwarded; afterwards it could no
    // longer show which of the two came first.
    journaled.push_back(JournalHolds(name));
    ForwardingRegistry::WriteValue(hive, key, name, value);
  }
  bool DeleteValue(RegistryHive hive, std::string_view key, std::string_view name) override {
    journaled.push_back(JournalHolds(name));
    return ForwardingRegistry::DeleteValue(hive, key, name);
  }

  std::vector<bool> journaled;

 private:
  bool JournalHolds(std::string_view name) const {
    // Reads the journals from the registry itself at every call, so a record still held in memory
    // by ChangeJournal does not count.
    for (const RunJournal& journal : ReadRunJournals(*this)) {
      for (const JournalValue& value : journal.values) {
        if (value.name == name) return true;
      }
    }
    return false;
  }
};

TEST(JournalingRegistryTest, EveryChangeIsInTheJournalBeforeItReachesTheMachine) {
  const TempDir dir;
  const auto file = OpenRegistryFile(dir / "registry.reg");
  // Written straight to the file, before any journal exists, so "Old" and its key count as the
  // state before the run.
  file->WriteValue(kUser, "Software\\Q", "Old", {RegistryValueType::String, "1", 0});
  WriteThroughRegistry machine(*file);
  JournalingRegistry registry(machine);
  ChangeJournal journal(machine, "install", {"Delphi 7"});
  registry.SetJournal(&journal);
  {
    // Inside a batch too: this machine writes each change at once.
    RegistryBatch batch(registry);
    registry.WriteValue(kUser, "Software\\Q", "New", {RegistryValueType::String, "2", 0});
    registry.DeleteValue(kUser, "Software\\Q", "Old");
    batch.Commit();
  }
  registry.WriteValue(kUser, "Software\\R", "Other", {RegistryValueType::DWord, "", 3});
  // One entry for each of the three changes; records that the journal wrote through WriteValue or
  // DeleteValue of the machine would add more.
  EXPECT_EQ(machine.journaled, (std::vector<bool>{true, true, true}));

  journal.Close("done");
  const std::vector<RunJournal> journals = ReadRunJournals(machine);
  ASSERT_EQ(journals.size(), 1u);
  ASSERT_EQ(journals[0].values.size(), 3u);
  EXPECT_FALSE(journals[0].values[0].prior);  // "New" did not exist
  ASSERT_TRUE(journals[0].values[1].prior);   // "Old" did
  EXPECT_EQ(journals[0].values[1].prior->text, "1");
  // Software\Q was there from the first write to the file, so only Software\R counts as created.
  ASSERT_EQ(journals[0].created_keys.size(), 1u);
  EXPECT_EQ(journals[0].created_keys[0].key, "Software\\R");
  EXPECT_EQ(journals[0].outcome, "done");
}

}  // namespace
}  // namespace quaystone
