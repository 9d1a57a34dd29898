#include "engine/later_run_changes.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quaystone {
namespace {

constexpr const char* kKey = "Software\\Borland\\Delphi\\7.0\\Library";

// A value that held "before" before the run.
JournalValue Value(const std::string& key, const std::string& name, std::optional<std::string> after,
                   bool after_known = true) {
  JournalValue value;
  value.key = key;
  value.name = name;
  value.prior = RegistryValue{RegistryValueType::String, "before", 0};
  value.after_known = after_known;
  if (after) value.after = RegistryValue{RegistryValueType::String, *after, 0};
  return value;
}

JournalFile File(const std::string& path, std::optional<std::string> after) {
  JournalFile file;
  file.path = path;
  file.after_bytes = std::move(after);
  return file;
}

RunJournal Run(std::vector<JournalValue> values, std::vector<JournalFile> files = {},
               std::string restored = "") {
  RunJournal journal;
  journal.command = "install";
  journal.outcome = "done";
  journal.values = std::move(values);
  journal.files = std::move(files);
  journal.restored = std::move(restored);
  return journal;
}

struct LaterCase {
  const char* what;
  std::vector<RunJournal> journals;
  std::vector<int> expected;
};

void PrintTo(const LaterCase& c, std::ostream* out) { *out << c.what; }

class SettingsChangedByLaterRunsTest : public ::testing::TestWithParam<LaterCase> {};

TEST_P(SettingsChangedByLaterRunsTest, CountsTheSettingsThatALaterRunLeftOtherwise) {
  EXPECT_EQ(SettingsChangedByLaterRuns(GetParam().journals), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsChangedByLaterRunsTest,
    ::testing::Values(
        LaterCase{"no later run", {Run({Value(kKey, "Search Path", "a")})}, {0}},
        LaterCase{"a later run left the same",
                  {Run({Value(kKey, "Search Path", "a")}), Run({Value(kKey, "Search Path", "a")})},
                  {0, 0}},
        LaterCase{"a later run left it otherwise, the key spelt in other capitals",
                  {Run({Value(kKey, "Search Path", "a"), Value(kKey, "Browsing Path", "b")}),
                   Run({Value("SOFTWARE\\Borland\\Delphi\\7.0\\Library", "search path", "a;x")})},
                  {1, 0}},
        LaterCase{"a later run deleted it",
                  {Run({Value(kKey, "X", "a")}), Run({Value(kKey, "X", std::nullopt)})},
                  {1, 0}},
        LaterCase{"a later run put back what stood before",
                  {Run({Value(kKey, "X", "a")}), Run({Value(kKey, "X", "before")})},
                  {0, 0}},
        LaterCase{"the run itself was killed before it said what it left",
                  {Run({Value(kKey, "X", std::nullopt, false)}), Run({Value(kKey, "X", "b")})},
                  {0, 0}},
        LaterCase{"the later run was restored",
                  {Run({Value(kKey, "X", "a")}), Run({Value(kKey, "X", "b")}, {}, "2026-12-21T09:00:00Z")},
                  {0, 0}},
        LaterCase{"the later run was killed before it said what it left",
                  {Run({Value(kKey, "X", "a")}), Run({Value(kKey, "X", std::nullopt, false)})},
                  {1, 0}},
        LaterCase{"the newest later run decides",
                  {Run({Value(kKey, "X", "a")}), Run({Value(kKey, "X", "b")}), Run({Value(kKey, "X", "a")})},
                  {0, 1, 0}},
        LaterCase{
            "an option file rewritten by a later run",
            {Run({}, {File("/a/EnvOptions.proj", "one")}), Run({}, {File("/a/EnvOptions.proj", "two")})},
            {1, 0}},
        LaterCase{
            "an option file left the same",
            {Run({}, {File("/a/EnvOptions.proj", "one")}), Run({}, {File("/a/EnvOptions.proj", "one")})},
            {0, 0}}));

}  // namespace
}  // namespace quaystone
