/*
 * Kills the command line program at random moments of an install or uninstall in a sandbox and
 * checks that no settings are lost or damaged. Calibration comes first: it measures how long the
 * runs take, which bounds the random delays, and records the end state that later runs are
 * compared with. Each crash run then builds its machine anew, kills the program, compares,
 * restores if asked to, and ends with an uninterrupted install and uninstall that must reach the
 * recorded state. All machines share one folder, so just the latest exists.
 */
#include "crash_campaign.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <map>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "base/error.h"
#include "ide_settings.h"
#include "killable_run.h"
#include "killed_run.h"
#include "platform/file_io.h"
#include "platform/registry_file.h"
#include "platform/run_journal.h"
#include "sandbox/sandbox.h"
#include "tree_snapshot.h"

namespace quaystone::crashtest {
namespace {

namespace fs = std::filesystem;
using Seconds = std::chrono::duration<double>;

enum class RunKind { Install, Uninstall };

// One fresh sandbox machine with foreign settings planted in it.
struct Machine {
  Sandbox sandbox;
  std::vector<std::string> option_files;
  // Holds paths relative to the machine's root, the form in which the tree comparisons name files.
  ChangeAllowance allowance;
};

std::vector<std::string> FindOptionFiles(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file() && entry.path().filename() == "EnvOptions.proj") {
      files.push_back(entry.path().string());
    }
  }
  // The directory iterator gives no fixed order; sorting lets every machine list its files alike.
  std::sort(files.begin(), files.end());
  return files;
}

// The user's own compiler settings beside every package source. A compile
// sets the package's .cfg aside while it runs: a kill then leaves it under
// its aside name, and the next compile must put it back.
void PlantPackageConfigurations(const std::string& vendor_folder) {
  for (const auto& entry : fs::recursive_directory_iterator(vendor_folder)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".dpk") continue;
    // A copy, because replace_extension changes the path in place. The new .cfg may turn up later
    // in this same walk, where the test for .dpk passes over it.
    fs::path configuration = entry.path();
    WriteFileAtomically(configuration.replace_extension(".cfg").string(), "-$D-\r\n");
  }
}

// With forward slashes on every system, so that the result can serve as a key and be joined to the
// root again with "/".
std::string Relative(const std::string& path, const std::string& root) {
  return fs::relative(path, root).generic_string();
}

// Holds what calibration learned and applies it to each crash run. FreshMachine deletes the
// machine before it, so a Machine is usable only until the next call: its paths would then lead
// into the new one.
class Campaign {
 public:
  Campaign(const CrashTestOptions& options, std::string work_folder)
      : options_(options), work_folder_(std::move(work_folder)), machine_root_(work_folder_ + "/machine") {
    fs::create_directories(work_folder_ + "/bin");
    // A copy, so that no Profile.ini beside the original changes the catalogue.
    cli_ = work_folder_ + "/bin/quaystone-cli";
    // Overwrites, because a work folder named by the caller may still hold the copies of an
    // earlier campaign.
    fs::copy_file(options_.cli, cli_, fs::copy_options::overwrite_existing);
    // A copy too, so that a rebuild of the simulator during a long campaign
    // does not show up as changed IDE executables.
    if (DefaultSandboxCompiler().empty()) throw Error("the compiler simulator dccsim was not built");
    compiler_ = work_folder_ + "/bin/dccsim";
    fs::copy_file(DefaultSandboxCompiler(), compiler_, fs::copy_options::overwrite_existing);
    AdoptOrphans();
  }

  // Returns 0 only when no counted run had a problem. With --restore, the runs not restored
  // exactly are added to the damaged ones. Such a run has also reported a problem and so counts in
  // both: 2 damaged runs, both restored inexactly, give 4.
  int Run(std::ostream& out) {
    Calibrate(out);
    int crash_runs = 0;
    int damaged = 0;
    int restored_exactly = 0;
    int restores_killed = 0;
    int exact_after_killed_restore = 0;
    int ended_first = 0;
    int with_leftovers = 0;
    // The leftovers' paths, the temporary files' numbers as "*".
    std::set<std::string> leftover_kinds;
    // The numbers start at first_run, so --first 7 --runs 3 does runs 7, 8 and 9. A run's random
    // draws depend on its number and the seed, not on the runs before it.
    for (int run = options_.first_run; run < options_.first_run + options_.runs; ++run) {
      std::vector<std::string> problems;
      std::vector<std::string> leftovers;
      std::string what;
      bool restored = false;
      bool restore_killed = false;
      const bool killed = CrashRun(run, problems, leftovers, what, restored, restore_killed);
      if (!killed) {
        // The program finished before its kill was due, so nothing was checked and the run must
        // not count as passed.
        ++ended_first;
        continue;
      }
      ++crash_runs;
      if (restored) ++restored_exactly;
      if (restore_killed) ++restores_killed;
      if (restore_killed && restored) ++exact_after_killed_restore;
      if (!leftovers.empty()) ++with_leftovers;
      for (const std::string& leftover : leftovers) {
        // Cuts the changing number off, so that x.tmp-17 and x.tmp-942 are listed once, as
        // x.tmp-*.
        const auto temporary = leftover.find(".tmp-");
        leftover_kinds.insert(temporary == std::string::npos ? leftover
                                                             : leftover.substr(0, temporary) + ".tmp-*");
      }
      if (problems.empty()) continue;
      ++damaged;
      // Names the options that repeat this run alone. They give the same draws, but the delay is
      // scaled by newly measured times, so the kill may fall a little earlier or later.
      out << "damaged: --seed " << options_.seed << " --first " << run << " --runs 1 (" << what << "):";
      for (std::size_t index = 0; index < problems.size(); ++index)
        out << (index == 0 ? " " : "; ") << problems[index];
      out << std::endl;
    }
    out << "runs that ended before their kill (not counted): " << ended_first << "\n";
    out << "crash runs that left a temporary file or .bak beside a settings file, or a .cfg set aside: "
        << with_leftovers << "\n";
    for (const std::string& kind : leftover_kinds) out << "  leftover: " << kind << "\n";
    out << "crash runs: " << crash_runs << ", settings lost or damaged: " << damaged;
    if (options_.restore) out << ", restored exactly: " << restored_exactly << " of " << crash_runs;
    if (options_.kill_restore) {
      out << ", restores killed: " << restores_killed
          << " (restored exactly after the kill: " << exact_after_killed_restore << ")";
    }
    out << std::endl;
    return options_.restore ? damaged + (crash_runs - restored_exactly) : damaged;
  }

 private:
  // The order matters: the sandbox must be built before its option files can be found, and the
  // foreign settings go into those files. Removing the old root first keeps the leavings of one
  // run out of the next.
  Machine FreshMachine() {
    fs::remove_all(machine_root_);
    SandboxOptions sandbox_options;
    sandbox_options.root = machine_root_;
    sandbox_options.compiler = compiler_;
    Machine machine;
    machine.sandbox = BuildSandbox(sandbox_options);
    machine.option_files = FindOptionFiles(machine.sandbox.app_data_folder);
    PlantForeignSettings(machine.sandbox.registry_file, machine.option_files, machine_root_ + "/Foreign");
    PlantPackageConfigurations(machine.sandbox.vendor_folder);
    machine.allowance.library_folder = Relative(machine.sandbox.vendor_folder + "/Library", machine_root_);
    machine.allowance.settings_files.push_back(Relative(machine.sandbox.registry_file, machine_root_));
    for (const std::string& file : machine.option_files) {
      machine.allowance.settings_files.push_back(Relative(file, machine_root_));
    }
    return machine;
  }

  // The environment points the program at the sandbox's registry file and application data. The
  // restores use this too and replace just the arguments.
  ChildCommand Command(const Machine& machine, RunKind kind) const {
    ChildCommand command;
    command.program = cli_;
    if (kind == RunKind::Install) {
      command.arguments = {"install", "--dir", machine.sandbox.vendor_folder, "--win64", "--cpp-builder"};
      // One --only for each component: a and b give "--only a --only b", and an empty list gives
      // no such option.
      for (const std::string& component : options_.components) {
        command.arguments.insert(command.arguments.end(), {"--only", component});
      }
    } else {
      command.arguments = {"uninstall", "--all"};
    }
    command.environment = {{"QUAYSTONE_REGISTRY", machine.sandbox.registry_file},
                           {"APPDATA", machine.sandbox.app_data_folder}};
    return command;
  }

  // Runs to the end; an exit code other than 0 is an Error.
  Seconds RunThrough(const Machine& machine, RunKind kind) const {
    // Without a delay the child is left to finish by itself.
    const ChildOutcome outcome = RunChild(Command(machine, kind), std::nullopt);
    if (outcome.exit_code != 0) {
      throw Error("an uninterrupted " + std::string(kind == RunKind::Install ? "install" : "uninstall") +
                  " ended with exit code " + std::to_string(outcome.exit_code) + " (" + cli_ + ")");
    }
    return outcome.elapsed;
  }

  IdeSettings Settings(const Machine& machine) const {
    return ReadIdeSettings(machine.sandbox.registry_file, machine.option_files);
  }

  // An uninterrupted install and uninstall: how long each takes, what they
  // leave behind and which settings they lose without any crash.
  void Calibrate(std::ostream& out) {
    const Machine machine = FreshMachine();
    // Taken before any install and compared with in every crash run, although each has a machine
    // of its own. That works because all machines are built in the same way at the same root.
    fresh_settings_ = Settings(machine);
    const TreeSnapshot fresh_tree = SnapshotTree(machine_root_);
    install_time_ = RunThrough(machine, RunKind::Install);
    // Compared after the install and again after the uninstall, as a crash run can end in the
    // middle of either. The empty set excuses nothing, so that every loss is recorded here and can
    // be left out later.
    for (std::string& loss : LostSettings(fresh_settings_, Settings(machine), {}))
      expected_losses_.insert(loss);
    uninstall_time_ = RunThrough(machine, RunKind::Uninstall);
    for (std::string& loss : LostSettings(fresh_settings_, Settings(machine), {}))
      expected_losses_.insert(loss);
    // The state after one whole install and uninstall. Each crash run ends with the same pair and
    // must arrive at this tree.
    reference_tree_ = SnapshotTree(machine_root_);
    // The trees tell only that a file changed; its text is kept so that FirstDifference can show
    // where.
    for (const std::string& file : machine.allowance.settings_files) {
      reference_texts_[file] = ReadFileBytes(machine_root_ + "/" + file);
    }

    out << std::fixed << std::setprecision(3) << "uninterrupted install: " << install_time_.count()
        << " s, uninstall: " << uninstall_time_.count() << " s" << std::endl;
    for (const std::string& loss : expected_losses_) {
      out << "note: an uninterrupted install and uninstall already lose (not counted below): " << loss
          << "\n";
    }
    const TreeDifference left =
        CompareTrees(fresh_tree, reference_tree_, [](const std::string&) { return false; });
    for (const std::string& change : left.changes) {
      out << "note: an uninterrupted install and uninstall leave the file " << change << "\n";
    }
    if (options_.kill_restore) {
      // Must come last: RestoreTime builds machines of its own and thereby deletes the one that
      // the reference was taken from.
      restore_time_ = RestoreTime();
      out << std::fixed << std::setprecision(3)
          << "uninterrupted restore of an install: " << restore_time_.count() << " s" << std::endl;
    }
  }

  // How long the restore of a whole install takes, on a machine of its own:
  // the shortest of three, so that a busy moment does not draw most kills
  // after the restore's end.
  Seconds RestoreTime() {
    std::optional<Seconds> shortest;
    for (int attempt = 0; attempt < 3; ++attempt) {
      // A new machine and a new install for each attempt, since a restore takes back the install
      // and a second one would have less to do.
      const Machine machine = FreshMachine();
      RunThrough(machine, RunKind::Install);
      ChildCommand command = Command(machine, RunKind::Install);
      command.arguments = {"restore"};
      const ChildOutcome outcome = RunChild(command, std::nullopt);
      if (outcome.exit_code != 0) {
        throw Error("an uninterrupted restore ended with exit code " + std::to_string(outcome.exit_code));
      }
      if (!shortest || outcome.elapsed < *shortest) shortest = outcome.elapsed;
    }
    // Holds a value by now: the first attempt either sets it or leaves by an exception.
    return *shortest;
  }

  // Returns whether the kill landed; problems gets what was lost or damaged.
  // With --restore, restored_exactly tells whether the restore brought the settings
  // files back byte for byte.
  bool CrashRun(int run, std::vector<std::string>& problems, std::vector<std::string>& leftovers,
                std::string& what, bool& restored_exactly, bool& restore_killed) {
    // Gives each pair of seed and run its own start: seed 2, run 5 starts from 2 * 1000003 + 5 =
    // 2000011. Neighbouring seeds would meet only at run numbers 1000003 apart.
    std::mt19937_64 random(options_.seed * 1000003u + static_cast<std::uint64_t>(run));
    // All draws come from one generator, so their order is part of what a seed means. A new draw
    // placed before these would move the kills of every known run.
    const RunKind kind = std::bernoulli_distribution(0.5)(random) ? RunKind::Install : RunKind::Uninstall;
    const Seconds length = kind == RunKind::Install ? install_time_ : uninstall_time_;
    // Stops at 95% of the measured time, because a run may be quicker than the calibrated one. An
    // install measured at 2 s is killed between 0 and 1.9 s.
    const Seconds delay(std::uniform_real_distribution<double>(0.0, 0.95 * length.count())(random));
    // Drawn after the others, so that a run is killed where it was without --kill-restore.
    const std::optional<Seconds> restore_delay =
        options_.kill_restore ? std::optional(Seconds(std::uniform_real_distribution<double>(
                                    0.0, restore_time_.count())(random)))
                              : std::nullopt;

    const Machine machine = FreshMachine();
    // An uninstall needs something to remove. This install comes before the snapshots below, so
    // its changes and its journal belong to the state before the kill.
    if (kind == RunKind::Uninstall) RunThrough(machine, RunKind::Install);
    const TreeSnapshot before = SnapshotTree(machine_root_);
    const std::map<std::string, std::string> settings_before = SettingsTexts(machine);
    const std::set<std::string> journals_before = JournalIds(Journals(machine));
    const ChildOutcome outcome = RunChild(Command(machine, kind), delay);
    std::ostringstream description;
    description << "run " << run << ", " << (kind == RunKind::Install ? "install" : "uninstall")
                << " killed after " << std::fixed << std::setprecision(3) << delay.count() << " s";
    if (restore_delay) description << ", its restore after " << restore_delay->count() << " s";
    what = description.str();
    // Leaves before any check, with problems still empty; the caller only counts the run as ended.
    if (!outcome.killed) return false;

    try {
      for (std::string& loss : LostSettings(fresh_settings_, Settings(machine), expected_losses_)) {
        problems.push_back(std::move(loss));
      }
    } catch (const Error& error) {
      // A settings file cut off in the middle may not parse at all. That is recorded as damage,
      // and the remaining checks still run.
      problems.push_back(std::string("does not parse: ") + error.what());
    }
    const TreeSnapshot after = SnapshotTree(machine_root_);
    // A .cfg that the killed compile had set aside is missing until the next
    // compile of its package: the follow-up install below must bring it back.
    const auto allowed = [&](const std::string& path) {
      return machine.allowance.Allows(path) || IsSetAsideIn(path, after);
    };
    TreeDifference changes = CompareTrees(before, after, allowed);
    problems.insert(problems.end(), changes.changes.begin(), changes.changes.end());
    // Leftovers are kept apart from the problems: right after a kill they are only counted. They
    // become a problem if the follow-up runs below do not clear them.
    leftovers = changes.leftovers;
    // Has to come before the follow-up runs, which write to the same settings files and would hide
    // what the restore achieved.
    if (options_.restore) {
      restored_exactly = RestoreKilledRun(machine, settings_before, journals_before, restore_delay, problems,
                                          restore_killed);
    }

    // Both follow, whichever of the two was killed, in the order used for calibration; otherwise
    // the end state could not be compared with the reference. A failed install is noted and the
    // uninstall is still tried.
    for (const RunKind follow_up : {RunKind::Install, RunKind::Uninstall}) {
      const ChildOutcome result = RunChild(Command(machine, follow_up), std::nullopt);
      if (result.exit_code != 0) {
        problems.push_back(std::string("the following ") +
                           (follow_up == RunKind::Install ? "install" : "uninstall") +
                           " ended with exit code " + std::to_string(result.exit_code));
      }
    }
    // Nothing is excused this time, neither settings files nor a .cfg set aside: by now everything
    // must be back in place.
    const TreeDifference restored =
        CompareTrees(reference_tree_, SnapshotTree(machine_root_), [](const std::string&) { return false; });
    for (const std::string& change : restored.changes) {
      problems.push_back("not restored: " + change + FirstDifference(change));
    }
    // The next writes of a settings file take away what the killed run left
    // beside it.
    for (const std::string& leftover : restored.leftovers) {
      problems.push_back("still beside a settings file after the next install and uninstall: " + leftover);
    }
    return true;
  }

  // The raw bytes by relative path. Two calls for one machine give the same keys, which the lookup
  // with at() in RestoreKilledRun relies on.
  std::map<std::string, std::string> SettingsTexts(const Machine& machine) const {
    std::map<std::string, std::string> texts;
    for (const std::string& file : machine.allowance.settings_files) {
      texts[file] = ReadFileBytes(machine_root_ + "/" + file);
    }
    return texts;
  }

  // Opens the registry file again at each call, because child processes write to it between the
  // calls.
  std::vector<RunJournal> Journals(const Machine& machine) const {
    return ReadRunJournals(*OpenRegistryFile(machine.sandbox.registry_file));
  }

  // Restores the killed run, as its journal names it (a run killed before its
  // first change has none, and changed nothing), and answers whether the
  // settings files are then as before it. With kill_after, that restore is
  // killed then first (restore_killed tells whether the kill landed), and run
  // again unless it had marked the journal as restored.
  bool RestoreKilledRun(const Machine& machine, const std::map<std::string, std::string>& settings_before,
                        const std::set<std::string>& journals_before, std::optional<Seconds> kill_after,
                        std::vector<std::string>& problems, bool& restore_killed) {
    // The ids from before the run tell its journal from those that were already there, such as
    // that of the install preparing an uninstall.
    std::optional<std::string> killed_run = KilledRunJournal(Journals(machine), journals_before);
    if (killed_run && kill_after) {
      ChildCommand command = Command(machine, RunKind::Install);
      command.arguments = {"restore", *killed_run};
      const ChildOutcome result = RunChild(command, kill_after);
      // Stays false if the restore finished before its kill. An exit code counts only in that
      // case, since a killed process has no result of its own to judge.
      restore_killed = result.killed;
      if (!result.killed && result.exit_code != 0) {
        problems.push_back("the restore (to be killed) ended with exit code " +
                           std::to_string(result.exit_code));
        return false;
      }
      // Killed after it had marked the journal: nothing is left to restore.
      killed_run = KilledRunJournal(Journals(machine), journals_before);
    }
    // The second attempt after a killed restore, or the only one when no kill was asked for. It
    // runs to its end.
    if (killed_run) {
      ChildCommand command = Command(machine, RunKind::Install);
      command.arguments = {"restore", *killed_run};
      const ChildOutcome result = RunChild(command, std::nullopt);
      if (result.exit_code != 0) {
        problems.push_back("the restore ended with exit code " + std::to_string(result.exit_code));
        return false;
      }
    }
    // Compared even when there was no journal to restore: a run that recorded nothing must have
    // left the files as they were.
    bool exact = true;
    for (const auto& [file, text] : SettingsTexts(machine)) {
      // Goes on after the first difference, so that every file that is not as before gets named.
      if (settings_before.at(file) == text) continue;
      exact = false;
      problems.push_back("not as before the killed run after its restore: " + file);
    }
    return exact;
  }

  // For a settings file named in change ("changed: P"), where its text first
  // departs from the reference.
  std::string FirstDifference(const std::string& change) const {
    // Takes what follows the first space: "changed: a/b.proj" gives "a/b.proj". The answer is
    // empty for a path that is not a settings file and for any other kind of change.
    const auto reference = reference_texts_.find(change.substr(change.find(' ') + 1));
    if (reference == reference_texts_.end() || !change.starts_with("changed: ")) return "";
    std::istringstream expected(reference->second);
    std::istringstream actual(ReadFileBytes(machine_root_ + "/" + reference->first));
    std::string expected_line;
    std::string actual_line;
    // Reads both texts in step and stops at the first line that differs or that only one of them
    // has. It ends because both streams run out. Texts that differ only in a closing line break
    // give an empty answer.
    for (int line = 1;; ++line) {
      const bool more_expected = static_cast<bool>(std::getline(expected, expected_line));
      const bool more_actual = static_cast<bool>(std::getline(actual, actual_line));
      if (!more_expected && !more_actual) return "";
      if (!more_expected || !more_actual || expected_line != actual_line) {
        return ", line " + std::to_string(line) + ": expected '" + expected_line + "', found '" +
               actual_line + "'";
      }
    }
  }

  // A reference, so the options must outlive the campaign.
  const CrashTestOptions& options_;
  std::string work_folder_;
  // Built from work_folder_ in the constructor and therefore declared after it.
  std::string machine_root_;
  std::string cli_;
  std::string compiler_;
  IdeSettings fresh_settings_;
  // Losses that happen without any crash. Crash runs leave them out, so that only what the kill
  // caused is reported.
  std::set<std::string> expected_losses_;
  TreeSnapshot reference_tree_;
  std::map<std::string, std::string> reference_texts_;
  Seconds install_time_{};
  Seconds uninstall_time_{};
  // Stays 0 without --kill-restore, where no delay is drawn from it.
  Seconds restore_time_{};
};

std::string MakeWorkFolder() {
  std::string pattern = (fs::temp_directory_path() / "quaystone-crashtest-XXXXXX").string();
  // mkdtemp creates the folder and writes the letters it chose over the X's in this same string,
  // which is why the pattern can be returned as the folder's name.
  if (::mkdtemp(pattern.data()) == nullptr) throw Error("cannot make a work folder like " + pattern);
  return pattern;
}

}  // namespace

// Without a work folder it makes a temporary one and removes it afterwards, also after an error,
// unless it is to be kept. A folder that the caller named is never removed.
int RunCrashCampaign(const CrashTestOptions& options, std::ostream& out) {
  const bool temporary = options.work_folder.empty();
  // Made absolute, so that the paths built from it mean the same whatever folder a process runs
  // in.
  const std::string work_folder = temporary ? MakeWorkFolder() : fs::absolute(options.work_folder).string();
  int damaged = 0;
  try {
    damaged = Campaign(options, work_folder).Run(out);
  } catch (...) {
    // Cleans up before passing the error on; without this a failed campaign would leave its
    // machine and program copies behind.
    if (temporary && !options.keep_work_folder) fs::remove_all(work_folder);
    throw;
  }
  if (temporary && !options.keep_work_folder) fs::remove_all(work_folder);
  return damaged;
}

}  // namespace quaystone::crashtest
