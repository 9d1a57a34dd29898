/*
 * Tests how the settings changed by an install or uninstall are put back, and how the journal of
 * runs records it. A typical test takes a snapshot of the registry file and the option files,
 * performs a run, calls restore and compares the bytes with the snapshot. Others change a setting
 * or a journal between the run and the restore, to see what is kept, reported or refused. The
 * snapshot has to be taken after any preparing runs and before the run under test, since restore
 * undoes one run at a time.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/cli_sandbox.h"
#include "platform/registry_file.h"
#include "platform/run_journal.h"

namespace quaystone::testing {
namespace {

using nlohmann::json;

constexpr const char* kDelphi7Variables = "SOFTWARE\\Borland\\Delphi\\7.0\\Environment Variables";

// The settings that a restore must bring back: the registry file and the
// IDEs' option files, byte for byte.
using Settings = std::map<std::string, std::string>;

class CliRestoreTest : public CliSandboxTest {
 protected:
  // Keys are full paths, so a failed comparison can name the file. Only the two BDS versions have
  // an option file here; Delphi 7 is covered by the registry text alone.
  Settings CurrentSettings() const {
    Settings settings{{sandbox_.registry_file, RegistryText()}};
    for (const char* version : {"9.0", "19.0"}) {
      const std::string file = sandbox_.app_data_folder + "/Embarcadero/BDS/" + version + "/EnvOptions.proj";
      settings[file] = ReadFile(file);
    }
    return settings;
  }

  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. If the command
  // printed no JSON, parse throws and the test fails there.
  json History() const {
    const CliResult history = Cli({"history", "--json"});
    EXPECT_EQ(history.exit_code, ExitDone) << history.err;
    return json::parse(history.out);
  }

  // Opens the same registry file that the commands work on, so a test can plant or read a value
  // without running a command.
  std::unique_ptr<Registry> MachineRegistry() const { return OpenRegistryFile(sandbox_.registry_file); }

  // The arguments, each empty one standing for the vendor folder.
  std::vector<std::string> WithVendor(std::vector<std::string> args) const {
    // Works on its own copy, so the case tables keep their placeholders and can be written before
    // BuildMachine makes the machine.
    for (std::string& arg : args)
      if (arg.empty()) arg = Vendor();
    return args;
  }
};

// Goes through the expected files: one that is absent from actual makes at() throw, while an extra
// one in actual goes unnoticed.
void ExpectSameSettings(const Settings& actual, const Settings& expected) {
  for (const auto& [file, bytes] : expected) EXPECT_EQ(actual.at(file), bytes) << file;
}

// One run to be undone. The preparing runs come first, then the package is made to fail, then the
// snapshot is taken, and only then does the run start.
struct RestoreCase {
  const char* what;
  std::vector<std::vector<std::string>> before;  // runs that make the machine the run starts from
  std::vector<std::string> run;
  // A run that stops with an error must be restorable too, so the expected code differs between
  // cases.
  int run_exit_code;
  // Empty when no package is to fail.
  std::string failing_package;  // in ExpressCore Library
};

TEST_F(CliRestoreTest, RestoreBringsTheSettingsBackByteForByte) {
  const std::vector<std::string> install = {"install", "--dir",        "", "--only", "ExpressBars",
                                            "--win64", "--cpp-builder"};
  const std::vector<RestoreCase> cases = {
      {"an install on a fresh machine", {}, install, ExitDone, ""},
      {"an install over an earlier one",
       {install},
       {"install", "--dir", "", "--only", "ExpressCore Library"},
       ExitDone,
       ""},
      {"an uninstall", {install}, {"uninstall", "--all"}, ExitDone, ""},
      {"a stopped install",
       {install},
       {"install", "--dir", "", "--on-error", "stop"},
       ExitStoppedOrFailed,
       "dxCoreRS25"},
  };
  for (const RestoreCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new machine for each case, so that settings and journals of the previous case cannot leak
    // into this one.
    BuildMachine();
    for (const auto& args : c.before) ASSERT_EQ(Cli(WithVendor(args)).exit_code, ExitDone);
    // Comes after the preparing runs, which have to succeed in full.
    if (!c.failing_package.empty()) MakePackageFail("ExpressCore Library", c.failing_package);
    const Settings before = CurrentSettings();

    const CliResult run = Cli(WithVendor(c.run));
    ASSERT_EQ(run.exit_code, c.run_exit_code) << run.err;
    // Without this check a run that changed nothing would let the restore pass with nothing to do.
    ASSERT_NE(CurrentSettings(), before);

    // Without an id, restore takes the latest run.
    const CliResult restore = Cli({"restore"});
    ASSERT_EQ(restore.exit_code, ExitDone) << restore.err;
    EXPECT_NE(restore.out.find("put back"), std::string::npos) << restore.out;
    ExpectSameSettings(CurrentSettings(), before);

    // Restored once: the journal says so, and a second restore is refused.
    EXPECT_FALSE(History()["runs"].back()["restorable"].get<bool>());
    const CliResult again = Cli({"restore"});
    EXPECT_EQ(again.exit_code, ExitBadUsage);
    EXPECT_NE(again.err.find("restored already"), std::string::npos) << again.err;
  }
}

// Restoring must undo created keys as well as values. Both keys are deleted first, so the install
// has to make them anew.
TEST_F(CliRestoreTest, TheKeysThatARunCreatedGoWithItsRestore) {
  // A machine whose IDEs have no variables yet and no C++ paths.
  const std::vector<std::string> missing_keys = {kDelphi7Variables, "SOFTWARE\\Embarcadero\\BDS\\19.0\\C++"};
  for (const std::string& key : missing_keys)
    ASSERT_TRUE(MachineRegistry()->DeleteKey(RegistryHive::CurrentUser, key));
  // Taken while the keys are missing, so the final comparison fails if even an empty key is left
  // in the registry file.
  const Settings before = CurrentSettings();
  ASSERT_EQ(Cli({"install", "--dir", Vendor(), "--only", "ExpressCore Library", "--win64", "--cpp-builder"})
                .exit_code,
            ExitDone);
  ASSERT_EQ(Cli({"uninstall", "--all"}).exit_code, ExitDone);
  // The uninstall leaves the keys that the install made, empty; restoring
  // both runs, the last first, removes them.
  for (const std::string& key : missing_keys)
    EXPECT_TRUE(MachineRegistry()->KeyExists(RegistryHive::CurrentUser, key));
  const json runs = History()["runs"];
  ASSERT_EQ(runs.size(), 2u);
  // The later run has to go first. Restoring the install while the uninstall's changes still stand
  // would find its settings changed since, and leave them alone.
  ASSERT_EQ(Cli({"restore", runs[1]["id"]}).exit_code, ExitDone);
  const CliResult restore = Cli({"restore", runs[0]["id"]});
  ASSERT_EQ(restore.exit_code, ExitDone) << restore.err;
  // Keys are counted per IDE. The two belong to Delphi 7 and RAD Studio 10.2, so the text speaks
  // of 1 key and not of 2.
  EXPECT_NE(restore.out.find("1 key removed"), std::string::npos) << restore.out;
  ExpectSameSettings(CurrentSettings(), before);
}

TEST_F(CliRestoreTest, ASettingChangedSinceTheRunIsKeptAndListedUnlessForced) {
  const Settings before = CurrentSettings();
  ASSERT_EQ(Cli({"install", "--dir", Vendor(), "--only", "ExpressCore Library"}).exit_code, ExitDone);
  // Differs from the vendor folder that the install wrote to DXVCL, which is how the restore can
  // tell that the setting was changed afterwards.
  const RegistryValue users_value{RegistryValueType::String, "/somewhere/else", 0};
  MachineRegistry()->WriteValue(RegistryHive::CurrentUser, kDelphi7Variables, "DXVCL", users_value);

  const CliResult restore = Cli({"restore"});
  // Leaving a setting alone is not an error, so the exit code is still ExitDone.
  ASSERT_EQ(restore.exit_code, ExitDone) << restore.err;
  EXPECT_NE(restore.out.find("Left alone, because they changed after the run"), std::string::npos)
      << restore.out;
  EXPECT_NE(
      restore.out.find("  Delphi 7: HKEY_CURRENT_USER\\" + std::string(kDelphi7Variables) + " \"DXVCL\"\n"),
      std::string::npos)
      << restore.out;
  const auto kept = MachineRegistry()->ReadValue(RegistryHive::CurrentUser, kDelphi7Variables, "DXVCL");
  // Has to hold before the value is read through kept, hence ASSERT.
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->text, "/somewhere/else");
  // The rest went back; the option files hold nothing of the run.
  for (const auto& [file, bytes] : before) {
    // The registry file is passed over because it still holds the user's value and cannot match
    // the snapshot until the forced restore below.
    if (file != sandbox_.registry_file) {
      EXPECT_EQ(CurrentSettings().at(file), bytes) << file;
    }
  }
  // Not wholly restored: still restorable, and --force puts the value back too.
  EXPECT_TRUE(History()["runs"].back()["restorable"].get<bool>());
  // Works on the same run a second time, which is allowed because the first restore was only
  // partial. The user's value is now overwritten and the whole snapshot must match.
  const CliResult forced = Cli({"restore", "--force"});
  ASSERT_EQ(forced.exit_code, ExitDone) << forced.err;
  ExpectSameSettings(CurrentSettings(), before);
}

TEST_F(CliRestoreTest, AnOptionFileRewrittenSinceTheRunGetsBackOnlyWhatTheRunChanged) {
  const std::string option_file = sandbox_.app_data_folder + "/Embarcadero/BDS/19.0/EnvOptions.proj";
  const std::string before = ReadFile(option_file);
  ASSERT_EQ(Cli({"install", "--dir", Vendor(), "--ide", "d25", "--only", "ExpressCore Library"}).exit_code,
            ExitDone);
  // The IDE rewrites its option file when it closes: a comment of its own now leads.
  const std::string marker = "<!-- written by the IDE -->";
  std::string text = ReadFile(option_file);
  // insert throws if "<Project" is not found, so the marker cannot end up in a wrong place
  // unnoticed.
  text.insert(text.find("<Project"), marker + "\n");
  WriteFile(option_file, text);

  ASSERT_EQ(Cli({"restore"}).exit_code, ExitDone);
  // The old bytes plus the marker: a restore that simply copied the old file back would lose the
  // IDE's comment and fail here.
  std::string expected = before;
  expected.insert(expected.find("<Project"), marker + "\n");
  EXPECT_EQ(ReadFile(option_file), expected);
}

TEST_F(CliRestoreTest, HistoryListsEachRunWithItsOutcome) {
  ASSERT_EQ(Cli({"install", "--dir", Vendor(), "--ide", "d7", "--only", "ExpressCore Library"}).exit_code,
            ExitDone);
  ASSERT_EQ(Cli({"uninstall", "--ide", "d7"}).exit_code, ExitDone);
  ASSERT_EQ(Cli({"restore"}).exit_code, ExitDone);
  const json runs = History()["runs"];
  // Three commands ran, but a restore gets no entry of its own. It only marks the run it undid,
  // here the uninstall.
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0]["command"], "install");
  EXPECT_EQ(runs[0]["ides"], json::array({"Delphi 7"}));
  EXPECT_EQ(runs[0]["outcome"], "done");
  EXPECT_TRUE(runs[0]["restorable"].get<bool>());
  // Stays empty until the run has been restored.
  EXPECT_EQ(runs[0]["restored"], "");
  EXPECT_EQ(runs[1]["command"], "uninstall");
  EXPECT_FALSE(runs[1]["restorable"].get<bool>());
  EXPECT_NE(runs[1]["restored"], "");
  // Ids compared as plain text follow the order of the runs.
  EXPECT_LT(runs[0]["id"].get<std::string>(), runs[1]["id"].get<std::string>());

  const CliResult table = Cli({"history"});
  // A heading and two rows, the older run first.
  ASSERT_EQ(table.out_lines.size(), 3u) << table.out;
  EXPECT_NE(table.out_lines[1].find(runs[0]["id"].get<std::string>()), std::string::npos);
}

TEST_F(CliRestoreTest, ARunWhosePackagesFailedSaysSoInTheHistory) {
  // Without "--on-error stop" the run goes on to its end, so the outcome still begins with "done"
  // and the failure shows in the count and the exit code.
  MakePackageFail("ExpressCore Library", "dxCoreD7");
  ASSERT_EQ(Cli({"install", "--dir", Vendor(), "--ide", "d7", "--only", "ExpressCore Library"}).exit_code,
            ExitPackageErrors);
  EXPECT_EQ(History()["runs"].back()["outcome"], "done; 1 package failed");
}

TEST_F(CliRestoreTest, ARunThatDidNotEndIsNamedAtTheNextStartAndRestores) {
  const Settings before = CurrentSettings();
  ASSERT_EQ(Cli({"install", "--dir", Vendor(), "--only", "ExpressCore Library"}).exit_code, ExitDone);
  // As a kill leaves it: the journal as written before the last change, with
  // no outcome and without the states that the run left.
  const std::unique_ptr<Registry> registry = MachineRegistry();
  // The journal just written by the install is the last one, and writing it back under the same id
  // replaces it.
  RunJournal journal = ReadRunJournals(*registry).back();
  journal.outcome.clear();
  // With the resulting state unknown, the restore cannot compare a setting with what the run left,
  // yet it must still put everything back.
  for (JournalValue& value : journal.values) value.after_known = false;
  for (JournalFile& file : journal.files) file.after_bytes.reset();
  WriteRunJournal(*registry, journal);

  const CliResult ides = Cli({"ides"});
  // The notice goes to the error stream and does not change the result of the command that happens
  // to run next.
  EXPECT_EQ(ides.exit_code, ExitDone);
  EXPECT_NE(ides.err.find("did not end"), std::string::npos) << ides.err;
  EXPECT_NE(ides.err.find("quaystone-cli restore " + journal.id), std::string::npos) << ides.err;
  EXPECT_EQ(History()["runs"].back()["outcome"], "unfinished");

  ASSERT_EQ(Cli({"restore", journal.id}).exit_code, ExitDone);
  ExpectSameSettings(CurrentSettings(), before);
  // Once the run is restored, the notice no longer appears.
  EXPECT_EQ(Cli({"ides"}).err, "");
}

// How each IDE's settings are named in a restore's list.
const std::map<std::string, std::vector<std::string>> kIdeMarks = {
    {"Delphi 7", {"\\Delphi\\7.0\\"}},
    {"RAD Studio XE2", {"\\BDS\\9.0\\", "/BDS/9.0/"}},
    {"RAD Studio 10.2", {"\\BDS\\19.0\\", "/BDS/19.0/"}},
};

// The number of settings that an IDE's line of the restore counts ("Delphi 7:
// 2 values put back, 37 values removed" counts 39).
int CountedSettings(const std::string& line) {
  // The first ": " ends the IDE's name and each ", " leads to a further count. stoi reads the
  // digits and stops at the blank, so "Delphi 7: 2 values put back, 37 values removed" adds 2 and
  // then 37. A line without ": " gives 0.
  int total = 0;
  std::size_t at = line.find(": ");
  while (at != std::string::npos) {
    at += 2;
    total += std::stoi(line.substr(at));
    at = line.find(", ", at);
  }
  return total;
}

// One restore whose printed summary is checked in its short and its verbose form.
struct SummaryCase {
  const char* what;
  std::vector<std::vector<std::string>> before;  // "" stands for the vendor folder
  std::vector<std::string> run;
  bool change_after;  // the user sets Delphi 7's DXVCL after the run
  // Text that the count line of each of the three IDEs must contain.
  const char* kind_in_every_ide;
  std::vector<std::string> attention;  // the lines after the counts, less the notes
  // Adds one closing line about the package files; of the cases here, only the restore of an
  // uninstall has it.
  bool says_files_not_back;
};

TEST_F(CliRestoreTest, TheRestoreSaysPerIDEWhatItDidAndListsOnlyWhatNeedsAttention) {
  const std::vector<std::string> install = {"install", "--dir",        "", "--only", "ExpressCore Library",
                                            "--win64", "--cpp-builder"};
  const std::string dxvcl = "HKEY_CURRENT_USER\\" + std::string(kDelphi7Variables) + " \"DXVCL\"";
  const std::vector<SummaryCase> cases = {
      {"an install", {}, install, false, " removed", {}, false},
      {"an uninstall", {install}, {"uninstall", "--all"}, false, " values put back", {}, true},
      {"an install whose setting changed since",
       {},
       install,
       true,
       " removed",
       {"Left alone, because they changed after the run (quaystone-cli restore RUN --force puts them back):",
        "  Delphi 7: " + dxvcl},
       false},
  };
  // Also the order in which the summary must list them.
  const std::vector<std::string> ides = {"Delphi 7", "RAD Studio XE2", "RAD Studio 10.2"};
  for (const SummaryCase& c : cases) {
    SCOPED_TRACE(c.what);
    BuildMachine();
    for (const auto& args : c.before) ASSERT_EQ(Cli(WithVendor(args)).exit_code, ExitDone);
    ASSERT_EQ(Cli(WithVendor(c.run)).exit_code, ExitDone);
    if (c.change_after) {
      MachineRegistry()->WriteValue(RegistryHive::CurrentUser, kDelphi7Variables, "DXVCL",
                                    RegistryValue{RegistryValueType::String, "/somewhere/else", 0});
    }
    // Read before the restore, as the heading and the hint about --force must both name this id.
    const std::string run_id = History()["runs"].back()["id"];
    // The same restore twice, from the same machine: once listing every setting.
    const std::filesystem::path root = std::filesystem::path(sandbox_.registry_file).parent_path();
    const std::filesystem::path copy = root.string() + ".copy";
    // The copy lies beside the root and not within it, so the recursive copy does not run into
    // itself. Renaming it back to the old path keeps the absolute paths stored in the settings
    // valid for the second restore.
    std::filesystem::copy(root, copy, std::filesystem::copy_options::recursive);
    const CliResult verbose = Cli({"restore", "--verbose"});
    std::filesystem::remove_all(root);
    std::filesystem::rename(copy, root);
    const CliResult plain = Cli({"restore"});
    ASSERT_EQ(plain.exit_code, ExitDone) << plain.err;
    ASSERT_EQ(verbose.exit_code, ExitDone) << verbose.err;

    // Short: the run, one line per IDE, then only what needs attention.
    std::vector<std::string> expected_plain;
    // Settings are indented by four blanks and all other lines by two at most, so dropping the
    // former must turn the verbose output into the short one.
    for (const std::string& line : verbose.out_lines)
      if (!line.starts_with("    ")) expected_plain.push_back(line);
    EXPECT_EQ(plain.out_lines, expected_plain);
    // The heading, three IDEs and the extras: 4 lines for the install, 5 for the uninstall with
    // its note on files, and 6 for the changed setting with its two lines of attention.
    ASSERT_EQ(plain.out_lines.size(), 1 + ides.size() + c.attention.size() + (c.says_files_not_back ? 1 : 0))
        << plain.out;
    EXPECT_EQ(plain.out_lines[0], "Restored the " + c.run.front() + " run " + run_id + " (started " +
                                      History()["runs"].back()["started"].get<std::string>() + "):");
    // These lines start after the heading and the three IDE lines, at index 4. RUN is a
    // placeholder for the id and is replaced only where it occurs.
    for (std::size_t index = 0; index < c.attention.size(); ++index) {
      std::string line = c.attention[index];
      if (const std::size_t at = line.find("RUN"); at != std::string::npos) line.replace(at, 3, run_id);
      EXPECT_EQ(plain.out_lines[1 + ides.size() + index], line);
    }
    if (c.says_files_not_back) {
      EXPECT_TRUE(plain.out_lines.back().starts_with("The package files")) << plain.out;
    }

    // Each IDE's line counts the settings listed under it, all of that IDE.
    std::size_t at = 1;
    // A single position moves through the verbose output, starting after the heading. Each pass
    // takes one count line and then the settings below it, and stops at the next line that is
    // indented less.
    for (const std::string& ide : ides) {
      ASSERT_LT(at, verbose.out_lines.size());
      const std::string count_line = verbose.out_lines[at++];
      EXPECT_TRUE(count_line.starts_with("  " + ide + ": ")) << count_line;
      EXPECT_NE(count_line.find(c.kind_in_every_ide), std::string::npos) << count_line;
      int listed = 0;
      for (; at < verbose.out_lines.size() && verbose.out_lines[at].starts_with("    "); ++at, ++listed) {
        const std::string& setting = verbose.out_lines[at];
        const auto& marks = kIdeMarks.at(ide);
        EXPECT_TRUE(
            std::any_of(marks.begin(), marks.end(),
                        [&](const std::string& mark) { return setting.find(mark) != std::string::npos; }))
            << ide << ": " << setting;
      }
      EXPECT_EQ(CountedSettings(count_line), listed) << count_line;
      // Otherwise an IDE with a count of 0 and no settings listed would pass.
      EXPECT_GT(listed, 0);
    }
  }
}

// A failure on one file must not stop the rest of the restore, and must not use up the run's
// chance to be restored.
TEST_F(CliRestoreTest, AFileThatCannotBePutBackIsAnErrorAndTheRunStaysRestorable) {
  const std::string option_file = sandbox_.app_data_folder + "/Embarcadero/BDS/19.0/EnvOptions.proj";
  ASSERT_EQ(Cli({"install", "--dir", Vendor(), "--ide", "d25", "--only", "ExpressCore Library"}).exit_code,
            ExitDone);
  // Where the option file stood, a folder now stands: it cannot be written.
  std::filesystem::remove(option_file);
  std::filesystem::create_directories(option_file + "/x");

  const CliResult restore = Cli({"restore"});
  EXPECT_EQ(restore.exit_code, ExitStoppedOrFailed);
  const std::size_t errors = restore.out.find("Not put back, because of an error");
  ASSERT_NE(errors, std::string::npos) << restore.out;
  // The search starts at the error heading, so the file has to be named below it and not somewhere
  // above.
  EXPECT_NE(restore.out.find("  " + option_file + ": ", errors), std::string::npos) << restore.out;
  // The registry went back all the same.
  EXPECT_NE(restore.out.find("  RAD Studio 10.2: "), std::string::npos) << restore.out;
  // The install wrote this value, so its absence shows that the registry part was undone.
  EXPECT_FALSE(MachineRegistry()->ReadValue(
      RegistryHive::CurrentUser, "SOFTWARE\\Embarcadero\\BDS\\19.0\\Environment Variables", "DXVCL"));
  EXPECT_TRUE(History()["runs"].back()["restorable"].get<bool>());
}

// One run, and whether it must end by naming the restore command that undoes it.
struct UndoLineCase {
  const char* what;
  std::vector<std::vector<std::string>> before;  // runs that make the machine the run starts from
  std::vector<std::string> run;                  // "" stands for the vendor folder
  std::string failing_package;                   // in ExpressCore Library
  int exit_code;
  // False when the run found nothing to change, as then the history gets no entry.
  bool leaves_journal;
  // Expected only of a run that stopped early. A run that went on to its end gives no such hint,
  // even if a package failed.
  bool says_how_to_undo;
};

// The words of a command line the program printed, less the program's name.
std::vector<std::string> CommandArguments(const std::string& command) {
  std::vector<std::string> words;
  std::size_t start = 0;
  // A find that fails is clamped to the length, so the last word is taken too and start then
  // passes the end. For "quaystone-cli restore X" the words end at 13, 21 and 23, and start
  // becomes 24. There is no quoting, and two blanks in a row would give an empty word.
  while (start <= command.size()) {
    const std::size_t end = std::min(command.find(' ', start), command.size());
    words.push_back(command.substr(start, end - start));
    start = end + 1;
  }
  EXPECT_EQ(words.front(), "quaystone-cli") << command;
  words.erase(words.begin());
  return words;
}

TEST_F(CliRestoreTest, ARunThatDidNotFinishEndsWithTheRestoreThatUndoesIt) {
  const std::vector<std::string> install = {"install", "--dir", "", "--only", "ExpressCore Library"};
  std::vector<std::string> install_json = install;
  install_json.emplace_back("--json");
  const std::vector<std::string> stopping = {"install", "--dir", "", "--on-error", "stop"};
  std::vector<std::string> stopping_json = stopping;
  stopping_json.emplace_back("--json");
  const std::vector<UndoLineCase> cases = {
      {"a stopped install", {}, stopping, "dxCoreRS25", ExitStoppedOrFailed, true, true},
      {"a stopped install, as JSON", {}, stopping_json, "dxCoreRS25", ExitStoppedOrFailed, true, true},
      {"an install to its end", {}, install, "", ExitDone, true, false},
      {"an install to its end, as JSON", {}, install_json, "", ExitDone, true, false},
      {"an install whose package failed, gone on to its end",
       {},
       install,
       "dxCoreRS25",
       ExitPackageErrors,
       true,
       false},
      {"an install whose package failed, as JSON",
       {},
       install_json,
       "dxCoreRS25",
       ExitPackageErrors,
       true,
       false},
      {"an uninstall, as JSON", {install}, {"uninstall", "--all", "--json"}, "", ExitDone, true, false},
      {"an uninstall that found nothing to change, as JSON",
       {},
       {"uninstall", "--all", "--json"},
       "",
       ExitDone,
       false,
       false},
  };
  for (const UndoLineCase& c : cases) {
    SCOPED_TRACE(c.what);
    BuildMachine();
    for (const auto& args : c.before) ASSERT_EQ(Cli(WithVendor(args)).exit_code, ExitDone);
    if (!c.failing_package.empty()) MakePackageFail("ExpressCore Library", c.failing_package);
    const Settings before = CurrentSettings();
    // Counted after the preparing runs, so only the entry of the run under test makes a
    // difference.
    const std::size_t runs_before = History()["runs"].size();

    const CliResult run = Cli(WithVendor(c.run));
    ASSERT_EQ(run.exit_code, c.exit_code) << run.err;
    const json runs = History()["runs"];
    // The uninstall after an install goes from 1 to 2 entries; the one with nothing to change
    // stays at 0.
    ASSERT_EQ(runs.size(), runs_before + (c.leaves_journal ? 1 : 0));
    const std::string id = c.leaves_journal ? runs.back()["id"].get<std::string>() : std::string();
    const bool as_json = c.run.back() == "--json";
    std::string restore_command;
    if (as_json) {
      const json document = json::parse(run.out);
      // Without a journal there is no id to give, and the field is null.
      EXPECT_EQ(document["run_id"], c.leaves_journal ? json(id) : json(nullptr)) << run.out;
      if (c.says_how_to_undo) {
        EXPECT_EQ(document["restore_command"], "quaystone-cli restore " + id) << run.out;
        restore_command = document["restore_command"].get<std::string>();
      } else {
        EXPECT_TRUE(document["restore_command"].is_null()) << run.out;
      }
    }
    const std::vector<std::string> err_lines = SplitText(run.err);
    // Even a run without errors writes to the error stream, since its summary goes there. The
    // check also makes back() valid below.
    ASSERT_FALSE(err_lines.empty());
    const std::string lead = "To put back the settings that this run changed: ";
    // The hint must be absent here, and with no command to try the case ends.
    if (!c.says_how_to_undo) {
      EXPECT_EQ(run.err.find(lead), std::string::npos) << run.err;
      continue;
    }
    // The last line, after the summary.
    EXPECT_EQ(err_lines.back(), lead + "quaystone-cli restore " + id) << run.err;
    if (!as_json) {
      // "Stopped." and "Finished!" end the log as ever.
      ASSERT_GE(run.out_lines.size(), 2u);
      EXPECT_EQ(run.out_lines[run.out_lines.size() - 2], "Stopped.");
      EXPECT_EQ(run.out_lines.back(), "Finished!");
      // Cut from the printed line, so the command that runs next is the very one the user is told
      // to type.
      restore_command = err_lines.back().substr(lead.size());
    }
    // The command it names does what it says.
    const CliResult restore = Cli(CommandArguments(restore_command));
    ASSERT_EQ(restore.exit_code, ExitDone) << restore.out << restore.err;
    ExpectSameSettings(CurrentSettings(), before);
  }
}

TEST_F(CliRestoreTest, OldJournalsArePrunedAtTheEndOfARunButAKilledRunsJournal) {
  // 101 runs of January: the oldest was killed (its journal has no outcome).
  const std::unique_ptr<Registry> registry = MachineRegistry();
  std::vector<std::string> planted;
  for (int index = 0; index < 101; ++index) {
    RunJournal journal;
    char id[40];
    // Twenty ids per day, one per hour: index 0 is day 01 at 00, index 45 is day 03 at 05 and
    // index 100 is day 06 at 00. Both numbers have two digits, so the ids sort as text in the
    // order they are planted.
    std::snprintf(id, sizeof id, "202601%02dT%02d0000.000Z-7", 1 + index / 20, index % 20);
    journal.id = id;
    journal.started = "2026-01-01T00:00:00Z";
    journal.command = "install";
    journal.outcome = index == 0 ? "" : "done";
    WriteRunJournal(*registry, journal);
    planted.push_back(journal.id);
  }
  // Pruning happens as part of a run, so a real one is needed to set it off.
  ASSERT_EQ(Cli({"install", "--dir", Vendor(), "--ide", "d7", "--only", "ExpressCore Library"}).exit_code,
            ExitDone);

  // The newest hundred stay (the new run and 99 of January), and the killed run's.
  const std::vector<std::string> left = RunJournalIds(*registry);
  // There were 102 journals with the new run. The newest hundred are that run and planted[2] to
  // planted[100]; planted[0] stays as the killed one, so only planted[1] goes and 101 are left.
  ASSERT_EQ(left.size(), 101u);
  EXPECT_EQ(left.front(), planted[0]);
  // Without the killed run in front and the new run at the end, the remaining 99 must be exactly
  // planted[2] onwards.
  EXPECT_EQ(std::vector<std::string>(left.begin() + 1, left.end() - 1),
            std::vector<std::string>(planted.begin() + 2, planted.end()));
  EXPECT_GT(left.back(), planted.back());
}

// One way in which settings of the first run can be changed before it is restored.
struct ChangedSinceCase {
  const char* what;
  bool later_run;  // the same install again, with the sources on the search path
  bool by_hand;    // then the user sets Delphi 7's DXVCL
  // True if the history must put all the changes down to later runs, false if it must put none
  // down to them.
  bool all_by_later_runs;
};

TEST_F(CliRestoreTest, HistorySaysHowManySettingsOfARunARestoreWouldLeaveAlone) {
  const std::vector<ChangedSinceCase> cases = {
      {"changed by a later run", true, false, true},
      {"changed by hand", false, true, false},
  };
  for (const ChangedSinceCase& c : cases) {
    SCOPED_TRACE(c.what);
    BuildMachine();
    const std::vector<std::string> install = {
        "install", "--dir", Vendor(), "--ide", "d7", "--only", "ExpressCore Library"};
    ASSERT_EQ(Cli(install).exit_code, ExitDone);
    if (c.later_run) {
      std::vector<std::string> again = install;
      // The second install has to write something different from the first, or nothing would count
      // as changed. The check for more than 0 below confirms it.
      again.emplace_back("--no-browsing-path");
      ASSERT_EQ(Cli(again).exit_code, ExitDone);
    }
    if (c.by_hand) {
      MachineRegistry()->WriteValue(RegistryHive::CurrentUser, kDelphi7Variables, "DXVCL",
                                    RegistryValue{RegistryValueType::String, "/somewhere/else", 0});
    }

    const json runs = History()["runs"];
    ASSERT_EQ(runs.size(), c.later_run ? 2u : 1u);
    const int changed_since = runs[0]["changed_since_run"];
    const int by_later_runs = runs[0]["changed_by_later_runs"];
    EXPECT_GT(changed_since, 0);
    // A change by hand counts as changed since the run but not as made by a later run, so this
    // number is then 0.
    EXPECT_EQ(by_later_runs, c.all_by_later_runs ? changed_since : 0);
    const CliResult table = Cli({"history"});
    ASSERT_EQ(table.out_lines.size(), runs.size() + 1) << table.out;
    // Row 1 is the first run, below the heading. With a count of 1 it has to contain "yes, 1
    // changed since".
    EXPECT_NE(table.out_lines[1].find("yes, " + std::to_string(changed_since) + " changed since"),
              std::string::npos)
        << table.out;

    // Restoring the first run now leaves exactly those alone.
    const CliResult restore = Cli({"restore", runs[0]["id"]});
    ASSERT_EQ(restore.exit_code, ExitDone) << restore.err;
    // The summary line with the counts begins with "  Delphi 7: " as well. Cutting the output at
    // this heading keeps that line out of the number of listed settings.
    const std::size_t left_alone = restore.out.find("Left alone");
    ASSERT_NE(left_alone, std::string::npos) << restore.out;
    const std::vector<std::string> lines = SplitText(restore.out.substr(left_alone));
    const auto listed = std::count_if(
        lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("  Delphi 7: "); });
    EXPECT_EQ(listed, changed_since) << restore.out;
  }
}

// The id has the usual form but belongs to no run here. That is treated as bad usage, and the
// message repeats the id.
TEST_F(CliRestoreTest, AnUnknownRunIsNamed) {
  const CliResult restore = Cli({"restore", "20200101T000000.000Z-1"});
  EXPECT_EQ(restore.exit_code, ExitBadUsage);
  EXPECT_NE(restore.err.find("There is no run 20200101T000000.000Z-1"), std::string::npos) << restore.err;
}

}  // namespace
}  // namespace quaystone::testing
