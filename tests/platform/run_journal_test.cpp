/*
 * Run journals must survive a round trip through their text, and a damaged one must not hide the
 * others. SampleJournal supplies a journal with a mix of set and unset fields, which the first
 * test serializes, parses and compares. The other tests write journals under a registry file in a
 * temporary folder and read them back through ReadRunJournals, ReadLastRunJournal and
 * RunJournalIds. Order matters there: the lists run oldest first by id, and the last journal is
 * the newest readable one.
 */
#include "platform/run_journal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error.h"
#include "platform/registry_file.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::TempDir;
using testing::WriteFile;

constexpr auto kUser = RegistryHive::CurrentUser;

// The outcome is left unset, which is why the round trip expects Open() to be true.
RunJournal SampleJournal() {
  RunJournal journal;
  journal.id = "20261221T085046.123Z-42";
  journal.started = "2026-12-21T08:50:46Z";
  journal.command = "install";
  journal.ides = {"Delphi 7", "RAD Studio 10.2"};
  // No prior value here, but a known later one with a character outside ASCII: absence and UTF-8
  // text both have to survive.
  JournalValue added;
  added.key = "Software\\Borland\\Delphi\\7.0\\Known Packages";
  added.name = "C:\\bpl\\dclA.bpl";
  added.after_known = true;
  added.after = RegistryValue{RegistryValueType::String, "A \xC3\xA9", 0};
  added.ide = "Delphi 7";
  // The reverse case: a prior number, an empty name and no known later value.
  JournalValue changed;
  changed.hive = RegistryHive::LocalMachine;
  changed.key = "Software\\X";
  changed.name = "";
  changed.prior = RegistryValue{RegistryValueType::DWord, "", 7};
  changed.next_name = "Next";
  JournalValue expandable;
  expandable.key = "Software\\X";
  expandable.name = "Path";
  expandable.prior = RegistryValue{RegistryValueType::ExpandString, "%BDS%\\lib", 0};
  journal.values = {added, changed, expandable};
  journal.created_keys = {{kUser, "Software\\Borland\\Delphi\\7.0\\Environment Variables", "Delphi 7"}};
  JournalFile file;
  file.path = "/a/EnvOptions.proj";
  // The length is given because the bytes hold zeros: without it the string would end at the first
  // one, after 3 bytes instead of 6. after_bytes stays unset, and the round trip checks that it is
  // still unset when read back.
  file.prior_bytes = std::string("\xFF\xFE<\0P\0", 6);  // UTF-16 is no JSON text
  file.properties = {{"DelphiLibraryPath", "Win64", true}};
  file.prior_backup_bytes = "old backup";
  file.ide = "RAD Studio 10.2";
  journal.files = {file};
  return journal;
}

bool SameValue(const std::optional<RegistryValue>& left, const std::optional<RegistryValue>& right) {
  // Two absent values are the same; an absent and a present one are not. Past this line both can
  // be dereferenced.
  if (!left || !right) return !left && !right;
  return left->type == right->type && left->text == right->text && left->number == right->number;
}

TEST(RunJournalTest, ReadsBackWhatItWrote) {
  const RunJournal written = SampleJournal();
  const RunJournal read = ParseRunJournal(SerializeRunJournal(written), "journal.json");
  EXPECT_EQ(read.id, written.id);
  EXPECT_EQ(read.started, written.started);
  EXPECT_EQ(read.ides, written.ides);
  EXPECT_TRUE(read.Open());
  // The sizes are asserted first, because the loop indexes both lists by the same number.
  ASSERT_EQ(read.values.size(), written.values.size());
  for (std::size_t index = 0; index < read.values.size(); ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(read.values[index].hive, written.values[index].hive);
    EXPECT_EQ(read.values[index].key, written.values[index].key);
    EXPECT_EQ(read.values[index].name, written.values[index].name);
    EXPECT_TRUE(SameValue(read.values[index].prior, written.values[index].prior));
    EXPECT_EQ(read.values[index].next_name, written.values[index].next_name);
    EXPECT_EQ(read.values[index].after_known, written.values[index].after_known);
    EXPECT_TRUE(SameValue(read.values[index].after, written.values[index].after));
    EXPECT_EQ(read.values[index].ide, written.values[index].ide);
  }
  ASSERT_EQ(read.created_keys.size(), 1u);
  EXPECT_EQ(read.created_keys[0].key, written.created_keys[0].key);
  EXPECT_EQ(read.created_keys[0].ide, "Delphi 7");
  ASSERT_EQ(read.files.size(), 1u);
  EXPECT_EQ(read.files[0].prior_bytes, written.files[0].prior_bytes);
  EXPECT_FALSE(read.files[0].after_bytes);
  EXPECT_EQ(read.files[0].prior_backup_bytes, written.files[0].prior_backup_bytes);
  EXPECT_EQ(read.files[0].ide, "RAD Studio 10.2");
  ASSERT_EQ(read.files[0].properties.size(), 1u);
  EXPECT_TRUE(read.files[0].properties[0].per_platform);
}

TEST(RunJournalTest, ADamagedJournalIsNamedAndPassedOverInTheList) {
  const TempDir dir;
  const auto registry = OpenRegistryFile(dir / "registry.reg");
  RunJournal older = SampleJournal();
  older.id = "20261221T080000.000Z-1";
  RunJournal newer = SampleJournal();
  newer.id = "20261221T090000.000Z-1";
  // The newer one is written first, so a list in order of writing would fail the checks below.
  WriteRunJournal(*registry, newer);
  WriteRunJournal(*registry, older);
  const std::string text = SerializeRunJournal(SampleJournal());
  // The id says 09:50, later than both whole journals, so the damaged file is the first that a
  // search for the newest would meet.
  const std::string cut_file = registry->JournalFolder() + "/20261221T095000.000Z-1.json";
  WriteFile(cut_file, text.substr(0, text.size() / 2));

  try {
    ParseRunJournal(text.substr(0, text.size() / 2), cut_file);
    ADD_FAILURE() << "a journal cut short was read";
  } catch (const Error& error) {
    // Parsing a journal directly throws, and the message has to carry the file name passed in. The
    // list functions below skip the same file without an error.
    EXPECT_NE(std::string(error.what()).find(cut_file), std::string::npos) << error.what();
  }
  const std::vector<RunJournal> journals = ReadRunJournals(*registry);
  ASSERT_EQ(journals.size(), 2u);
  EXPECT_EQ(journals[0].id, older.id);
  EXPECT_EQ(journals[1].id, newer.id);
  // The newest that can be read, past the one cut short.
  const std::optional<RunJournal> last = ReadLastRunJournal(*registry);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->id, newer.id);
}

TEST(RunJournalTest, ASecondRunOfTheSameMillisecondComesAfterTheFirst) {
  const TempDir dir;
  const auto registry = OpenRegistryFile(dir / "registry.reg");
  const RunJournal first = SampleJournal();
  WriteRunJournal(*registry, first);
  RunJournal same_millisecond = SampleJournal();
  // Comparing ids puts the shorter one first, as it is a prefix of the other. Comparing file names
  // would turn them round: after the shared part, the '-' of "-2.json" sorts before the '.' of
  // ".json".
  same_millisecond.id = first.id + "-2";
  WriteRunJournal(*registry, same_millisecond);

  const std::vector<RunJournal> journals = ReadRunJournals(*registry);
  ASSERT_EQ(journals.size(), 2u);
  EXPECT_EQ(journals[0].id, first.id);
  EXPECT_EQ(journals[1].id, first.id + "-2");
  EXPECT_EQ(RunJournalIds(*registry), (std::vector<std::string>{first.id, first.id + "-2"}));
  EXPECT_EQ(ReadLastRunJournal(*registry)->id, first.id + "-2");
}

}  // namespace
}  // namespace quaystone
