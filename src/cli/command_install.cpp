/*
 * Turns the install command's arguments into a configured installer and either prints the plan or
 * starts the run. The arguments are checked before the session opens the registry, so bad usage
 * ends early. Then the order counts: IDEs are selected, the directory is set, components are
 * selected, option flags are applied, and IDEsToInstall decides from that state which IDEs take
 * part. An empty result raises an error that tries to say why; otherwise ExecuteRun takes over and
 * supplies the exit code.
 */
#include <charconv>

#include "base/error.h"
#include "cli/cli_arguments.h"
#include "cli/cli_run.h"
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/component_selection.h"
#include "cli/ide_selection.h"
#include "cli/stopped_run_report.h"
#include "engine/component_folders.h"
#include "engine/dx_installer.h"

namespace quaystone {
namespace {

OnErrorAnswer OnErrorArgument(const ParsedArguments& parsed) {
  if (!parsed.Has("--on-error")) return OnErrorAnswer::Continue;
  const std::string value = parsed.Value("--on-error");
  if (value == "continue") return OnErrorAnswer::Continue;
  if (value == "stop") return OnErrorAnswer::Stop;
  throw UsageError("install: --on-error takes continue or stop, not \"" + value + "\"");
}

// 0 (one per logical processor) when not given.
int JobsArgument(const ParsedArguments& parsed) {
  if (!parsed.Has("--jobs")) return 0;
  const std::string value = parsed.Value("--jobs");
  int jobs = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), jobs);
  // All the text must be used up: "4x" stops early, "+4" and "" do not parse, and a number too
  // large for int gives an error. "0" and "-2" parse but fail the last test.
  if (error != std::errc() || end != value.data() + value.size() || jobs < 1)
    throw UsageError("install: --jobs takes a whole number of 1 or more, not \"" + value + "\"");
  return jobs;
}

// The IDE's options as the command line's option flags change them.
TDxInstallOptions ChosenOptions(TDxInstallOptions options, const ParsedArguments& parsed) {
  // Walks the table, not the command line: should two given flags affect the same install option,
  // the later one in the table wins, whatever order the user typed. Options without a flag keep
  // the value they came with.
  for (const CliOption& option : CliOptions()) {
    const InstallOptionEffect effect = option.install_option;
    if (effect.change == OptionChange::None || !parsed.Has(option.name)) continue;
    if (effect.change == OptionChange::Include) {
      options.Include(effect.option);
    } else {
      options.Exclude(effect.option);
    }
  }
  return options;
}

// The arguments that ask for this install again, less the IDEs and the log:
// what completes the run when it does not finish.
std::vector<std::string> RepeatArguments(const ParsedArguments& parsed, const std::string& dir) {
  // dir is the absolute folder, so the repeated command works from another current directory too.
  std::vector<std::string> words{"--dir", dir};
  for (const CliOption& option : CliOptions()) {
    if (!option.accepted_by.Contains(CliCommand::Install)) continue;
    if (option.name == "--dir" || option.name == "--ide" || option.name == "--log") continue;
    // Gives the option once per value: --only A --only B becomes four words. For a flag the value
    // is dropped, leaving its name alone.
    for (const std::string& value : parsed.Values(option.name)) {
      words.emplace_back(option.name);
      if (!option.value.empty()) words.push_back(value);
    }
  }
  return words;
}

}  // namespace

int RunInstallCommand(std::span<const std::string> args, CliContext& context) {
  const ParsedArguments parsed = ParseArguments(CommandInfo(CliCommand::Install), args);
  if (ShowHelpIfAsked(parsed, "install", context)) return ExitDone;
  const std::string dir = InstallFileDirOption(parsed);
  RunSettings settings;
  settings.kind = RunKind::Install;
  settings.on_error = OnErrorArgument(parsed);
  settings.log_file = parsed.Value("--log");
  settings.json = parsed.Has("--json");
  if (settings.json && parsed.Has("--dry-run"))
    throw UsageError("install: --json does not go with --dry-run; the plan is text only");
  settings.install_arguments = RepeatArguments(parsed, dir);
  const int jobs = JobsArgument(parsed);

  CliSession session(context.environment);
  // Said before the selection, so that the reader has this hint ahead of any error the selection
  // raises.
  session.NoteWhenNoIDE(context.err);
  TDxInstaller& installer = session.Installer();
  installer.SetJobs(jobs);
  const TDxIDEArray chosen = SelectIDEs(installer.IDEs(), parsed.Values("--ide"));
  installer.SetInstallFileDir(dir);
  SelectComponents(installer, chosen, parsed.Values("--only"), parsed.Values("--skip"));
  for (TJclBorRADToolInstallation* IDE : chosen)
    installer.SetOptions(IDE, ChosenOptions(installer.GetOptions(IDE), parsed));
  const TDxIDEArray IDEArray = IDEsToInstall(installer, chosen);
  if (IDEArray.empty()) {
    const TDxProfile& profile = installer.Profile();
    std::string message = "Nothing to install: no component of " + dir + " is selected for the IDEs";
    // Tells two cases apart: the folder holds catalogue components but none is selected, or it
    // holds none at all, perhaps because --dir names a neighbouring folder.
    if (!HoldsCatalogueComponents(profile, dir)) {
      message = "Nothing to install: no component of the catalogue was found in " + dir;
      const std::string near = FindComponentsFolderNear(profile, dir);
      if (!near.empty())
        message += "; the component folders are in " + near + " (--dir " + CommandLineWord(near) + ")";
    }
    // A damaged or foreign custom profile reads as a catalogue whose
    // components are all missing: name the file the user can mend.
    if (profile.IsCustomProfile()) message += " (catalogue: the custom profile " + profile.FileName() + ")";
    throw Error(message);
  }
  // Comes after the same selection and checks as a real run, so the plan covers the very IDEArray
  // that would be installed. It returns before ExecuteRun, and thus before its test for running
  // IDEs and before the log file is opened.
  if (parsed.Has("--dry-run")) return WriteRunPlan(installer.PlanInstall(IDEArray), context);
  return ExecuteRun(installer, IDEArray, settings, context.out, context.err, context.environment);
}

}  // namespace quaystone
