/*
 * Checks SettingsChangedSinceRuns, which tells for each journal how many of the run's settings a
 * restore would now leave alone, and how many of those were changed by later runs. Each case puts
 * the registry and the option file into a state and returns the journals that led there, oldest
 * first. One parameterized test compares the counts and then makes sure that counting wrote to
 * neither file.
 */
#include "engine/later_run_changes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/registry_file.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

constexpr auto kUser = RegistryHive::CurrentUser;
constexpr const char* kKey = "Software\\Borland\\Delphi\\7.0\\Library";
// Stands beside kKey and not below it, so the cases about a created key do not touch the value X.
constexpr const char* kCreatedKey = "Software\\Borland\\Delphi\\7.0\\Vendor";

// No text stands for a value that does not exist, which differs from a value that holds an empty
// string.
std::optional<RegistryValue> Text(std::optional<std::string> text) {
  if (!text) return std::nullopt;
  return RegistryValue{RegistryValueType::String, *text, 0};
}

// The value X of kKey as a run found it and left it.
JournalValue Value(std::optional<std::string> prior, std::optional<std::string> after,
                   bool after_known = true, const std::string& key = kKey, const std::string& name = "X") {
  // An absent "after" has two meanings, told apart by after_known: when true, the run left no such
  // value; when false, the journal does not say what it left.
  JournalValue value;
  value.hive = kUser;
  value.key = key;
  value.name = name;
  value.prior = Text(std::move(prior));
  value.after_known = after_known;
  value.after = Text(std::move(after));
  return value;
}

// An empty "restored" marks a run that still stands; a time in it marks one that has been
// restored, whose settings no longer count.
RunJournal Run(std::vector<JournalValue> values, std::string restored = "") {
  RunJournal journal;
  journal.command = "install";
  journal.outcome = "done";
  journal.values = std::move(values);
  journal.restored = std::move(restored);
  return journal;
}

// An option file with two properties for every platform.
std::string Options(const std::string& library_path, const std::string& browsing_path) {
  return "<Project xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\n  <PropertyGroup>\n"
         "    <DelphiLibraryPath>" +
         library_path + "</DelphiLibraryPath>\n    <DelphiBrowsingPath>" + browsing_path +
         "</DelphiBrowsingPath>\n  </PropertyGroup>\n</Project>\n";
}

// A run that changed the option file's library path.
RunJournal FileRun(const std::string& path, const std::string& prior, const std::string& after) {
  // The journal keeps the whole file before and after the run, but lists only the library path as
  // the run's property. A later change to the browsing path is therefore not the run's concern.
  JournalFile file;
  file.path = path;
  file.prior_bytes = prior;
  file.after_bytes = after;
  file.properties = {{"DelphiLibraryPath", "Win32", false}};
  RunJournal journal = Run({});
  journal.files = {file};
  return journal;
}

// The machine as it is now, and the journals of the runs that led there.
struct Machine {
  // Only a reference: the test owns the registry and keeps it alive while the case runs.
  Registry& registry;
  std::string option_file;

  void Set(const std::string& key, const std::string& name, const std::string& text) {
    // The dereference needs no check, because Text returns nothing only when it is given nothing,
    // and here it always gets a string.
    registry.WriteValue(kUser, key, name, *Text(text));
  }
  void SetX(const std::string& text) { Set(kKey, "X", text); }
};

struct LaterCase {
  const char* what;
  // Changes the machine first and then returns the journals, which only describe the past; nothing
  // in them is applied to the machine.
  std::function<std::vector<RunJournal>(Machine&)> machine;
  // One pair for each journal, in the same order. The second number is part of the first: {1, 1}
  // is one changed setting that a later run accounts for, not two.
  std::vector<std::pair<int, int>> expected;  // per run: changed since, of which by later runs
};

// Lets GoogleTest print the description, as the std::function in the struct has no readable form.
void PrintTo(const LaterCase& c, std::ostream* out) { *out << c.what; }

class SettingsChangedSinceRunsTest : public ::testing::TestWithParam<LaterCase> {};

TEST_P(SettingsChangedSinceRunsTest, CountsWhatARestoreNowLeavesAloneAndChangesNothing) {
  TempDir dir;
  const std::string registry_file = dir / "registry.reg";
  const std::unique_ptr<Registry> registry = OpenRegistryFile(registry_file);
  Machine machine{*registry, dir / "EnvOptions.proj"};
  machine.Set("Software\\Other", "Z", "z");  // so that the registry file is there
  // A starting state for all cases; those about the option file overwrite it.
  WriteFile(machine.option_file, Options("p", "q"));
  const std::vector<RunJournal> journals = GetParam().machine(machine);
  // Both files are read after the case has prepared them, so a difference found at the end can
  // only come from the counting.
  const std::string registry_before = ReadFile(registry_file);
  const std::string option_file_before = ReadFile(machine.option_file);

  std::vector<std::pair<int, int>> counts;
  // The journals go in together, since a run's second count depends on the runs after it.
  for (const LaterChanges& changes : SettingsChangedSinceRuns(*registry, journals))
    counts.emplace_back(changes.changed_since, changes.by_later_runs);
  EXPECT_EQ(counts, GetParam().expected);
  EXPECT_EQ(ReadFile(registry_file), registry_before);
  EXPECT_EQ(ReadFile(machine.option_file), option_file_before);
}

// A setting counts as changed when it now holds neither what the run left nor what it found. With
// "before" found and "a" left, both of these give 0, while "by hand" or a deleted value gives 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsChangedSinceRunsTest,
    ::testing::Values(
        LaterCase{"as the run left it",
                  [](Machine& m) {
                    m.SetX("a");
                    return std::vector{Run({Value("before", "a")})};
                  },
                  {{0, 0}}},
        LaterCase{"changed by hand since",
                  [](Machine& m) {
                    m.SetX("by hand");
                    return std::vector{Run({Value("before", "a")})};
                  },
                  {{1, 0}}},
        LaterCase{"deleted by hand since",
                  [](Machine&) { return std::vector{Run({Value("before", "a")})}; },
                  {{1, 0}}},
        LaterCase{"put back by hand as it was before the run",
                  [](Machine& m) {
                    // Differs from what the run left, but a restore would have nothing more to do,
                    // so it does not count.
                    m.SetX("before");
                    return std::vector{Run({Value("before", "a")})};
                  },
                  {{0, 0}}},
        LaterCase{"changed by a later run, the key spelt in other capitals",
                  [](Machine& m) {
                    // The later journal names the same value as "x" under a key in other capitals;
                    // registry names ignore case, so the two must be matched. Y still holds what
                    // the first run left, which is why only one of its two values counts.
                    m.SetX("b");
                    m.Set(kKey, "Y", "y");
                    return std::vector{
                        Run({Value("before", "a"), Value("before", "y", true, kKey, "Y")}),
                        Run({Value("a", "b", true, "SOFTWARE\\BORLAND\\Delphi\\7.0\\Library", "x")})};
                  },
                  {{1, 1}, {0, 0}}},
        LaterCase{"a later run's change, set back by hand to what the first run left",
                  [](Machine& m) {
                    // For the first run "a" is what it left, and for the second it is what it
                    // found, so neither has a changed setting.
                    m.SetX("a");
                    return std::vector{Run({Value("before", "a")}), Run({Value("a", "b")})};
                  },
                  {{0, 0}, {0, 0}}},
        LaterCase{
            "changed by a later run that was restored since",
            [](Machine& m) {
              // The registry is as in the case before, but here the second run is marked as
              // restored, which alone would also take it out of the count.
              m.SetX("a");
              return std::vector{Run({Value("before", "a")}), Run({Value("a", "b")}, "2026-12-21T09:00:00Z")};
            },
            {{0, 0}, {0, 0}}},
        LaterCase{"changed by a later run, then by hand",
                  [](Machine& m) {
                    // The value matches neither run. For the first run it counts as changed by a
                    // later run even though the last change was by hand; the second run has no
                    // later one, so its pair is {1, 0}.
                    m.SetX("by hand");
                    return std::vector{Run({Value("before", "a")}), Run({Value("a", "b")})};
                  },
                  {{1, 1}, {1, 0}}},
        LaterCase{"the run was killed before it said what it left",
                  [](Machine& m) {
                    // Without a record of what the run left, a change since cannot be told from
                    // the run's own work, so nothing is counted.
                    m.SetX("by hand");
                    return std::vector{Run({Value("before", std::nullopt, false)})};
                  },
                  {{0, 0}}},
        LaterCase{"a key that the run created holds only the values it added",
                  [](Machine& m) {
                    // V is both the recorded value and the only content of the created key, so
                    // nothing in the key is foreign to the run.
                    m.Set(kCreatedKey, "V", "v");
                    RunJournal run = Run({Value(std::nullopt, "v", true, kCreatedKey, "V")});
                    run.created_keys = {{kUser, kCreatedKey, ""}};
                    return std::vector{run};
                  },
                  {{0, 0}}},
        LaterCase{"a key that the run created holds a value set by hand",
                  [](Machine& m) {
                    m.Set(kCreatedKey, "V", "v");
                    // V is still as the run left it. The one counted change comes from the foreign
                    // value, which lies in a subkey, so the created key has to be examined below
                    // its top level too.
                    m.Set(std::string(kCreatedKey) + "\\Sub", "W", "by hand");
                    RunJournal run = Run({Value(std::nullopt, "v", true, kCreatedKey, "V")});
                    run.created_keys = {{kUser, kCreatedKey, ""}};
                    return std::vector{run};
                  },
                  {{1, 0}}},
        LaterCase{"an option file rewritten since, the run's property as it left it",
                  [](Machine& m) {
                    // The bytes of the file differ from after_bytes in the added comment and the
                    // browsing path, yet the library path is still "a". The comparison goes by
                    // property and not by file content.
                    WriteFile(m.option_file, "<!-- by the IDE -->\n" + Options("a", "by hand"));
                    return std::vector{FileRun(m.option_file, Options("p", "q"), Options("a", "q"))};
                  },
                  {{0, 0}}},
        LaterCase{"an option file whose property was changed by hand",
                  [](Machine& m) {
                    // The library path is neither "p" as found nor "a" as left, so it counts, and
                    // with no later run the second number stays 0.
                    WriteFile(m.option_file, Options("by hand", "q"));
                    return std::vector{FileRun(m.option_file, Options("p", "q"), Options("a", "q"))};
                  },
                  {{1, 0}}},
        LaterCase{"an option file whose property a later run changed",
                  [](Machine& m) {
                    // The second journal starts from "a" and ends at "b", the present value. The
                    // first run's property has therefore changed through a later run, and the
                    // second run's has not changed.
                    WriteFile(m.option_file, Options("b", "q"));
                    return std::vector{FileRun(m.option_file, Options("p", "q"), Options("a", "q")),
                                       FileRun(m.option_file, Options("a", "q"), Options("b", "q"))};
                  },
                  {{1, 1}, {0, 0}}},
        LaterCase{"a run that changed nothing, and one restored",
                  [](Machine& m) {
                    // The value differs from both sides of the second journal and would count if
                    // that run still stood. The first journal lists no settings, so it has nothing
                    // to compare.
                    m.SetX("by hand");
                    return std::vector{Run({}), Run({Value("before", "a")}, "2026-12-21T09:00:00Z")};
                  },
                  {{0, 0}, {0, 0}}}));

}  // namespace
}  // namespace quaystone
