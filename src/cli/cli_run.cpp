#include "cli/cli_run.h"

#include <fstream>

#include "base/error.h"
#include "cli/cli_json.h"
#include "cli/progress_indicator.h"
#include "cli/progress_log.h"
#include "cli/run_summary_json.h"
#include "cli/stopped_run_report.h"
#include "engine/run_progress.h"
#include "engine/run_undo_hint.h"
#include "engine/running_ides.h"
#include "platform/run_lock.h"

namespace quaystone {
namespace {

// Unhooks the command line from the installer when the run is over, however it ends.
class RunHooks {
 public:
  explicit RunHooks(TDxInstaller& installer) : installer_(installer) {}
  ~RunHooks() {
    installer_.SetOnUpdateProgress({});
    installer_.SetOnUpdateProgressState({});
    installer_.SetProcessMessages({});
    installer_.SetStopPending({});
    installer_.SetOnUpdateCompiling({});
    installer_.SetOnPackageDone({});
  }
  RunHooks(const RunHooks&) = delete;
  RunHooks& operator=(const RunHooks&) = delete;

 private:
  TDxInstaller& installer_;
};

}  // namespace

int ExecuteRun(TDxInstaller& installer, const TDxIDEArray& IDEArray, const RunSettings& settings,
               std::ostream& out, std::ostream& err, const CliEnvironment& environment) {
  if (const std::string running = RunningIDEsMessage(installer.IDEs()); !running.empty()) {
    err << running << std::endl;
    return ExitIDERunning;
  }
  std::ofstream log_file;
  if (!settings.log_file.empty()) {
    log_file.open(settings.log_file, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!log_file) throw Error("Cannot write the log file " + settings.log_file);
  }

  const RunProgress::Clock clock = environment.clock ? RunProgress::Clock(environment.clock)
                                                     : RunProgress::Clock(std::chrono::steady_clock::now);
  RunProgress progress(
      settings.kind == RunKind::Install ? PlannedCompiles(installer, IDEArray) : std::vector<PlatformTally>{},
      clock);
  ProgressIndicator indicator(
      err, environment.error_is_terminal ? ProgressDisplay::Terminal : ProgressDisplay::Plain, progress,
      clock, environment.output_is_terminal && !settings.json);
  // Said at once, so that one who watches the run knows; the exit code says it
  // again at the end, for scripts.
  auto report_log_failure = [&](const std::string& reason) {
    indicator.Hide();
    err << "Cannot write the log file " << settings.log_file << ": " << reason
        << "; the log goes on on standard output only." << std::endl;
  };
  // With --json, standard output holds the document alone.
  std::ostream no_output(nullptr);
  ProgressLogWriter writer(settings.json ? no_output : out, log_file.is_open() ? &log_file : nullptr,
                           report_log_failure);
  auto log_lost = [&] {
    if (!log_file.is_open()) return writer.LogFailed();
    log_file.close();
    if (log_file.fail() && !writer.LogFailed()) report_log_failure("closing it failed");
    return log_file.fail() || writer.LogFailed();
  };
  int package_errors = 0;
  const TJclBorRADToolInstallation* changed_ide = nullptr;  // the IDE of the last step begun
  bool output_lost = false;
  RunHooks hooks(installer);
  installer.SetOnUpdateProgress([&](TJclBorRADToolInstallation* IDE, const TDxComponentProfile* Component,
                                    const std::string& Task, const std::string& Target) {
    changed_ide = IDE;
    progress.UpdateProgress(IDE->Name(), Task, Target);
    indicator.LogLineBegins();
    writer.UpdateProgress(IDE->Name(), Component, Task, Target);
    indicator.LogLineEnds();
  });
  installer.SetOnUpdateProgressState([&](const std::string& StateText) {
    progress.UpdateProgressState(StateText);
    indicator.LogLineBegins();
    writer.UpdateProgressState(StateText);
    indicator.LogLineEnds();
    // The installer is in the error state exactly while it reports "Error.".
    if (installer.State() != dxisError) return;
    ++package_errors;
    if (settings.on_error == OnErrorAnswer::Stop) installer.Stop();
  });
  installer.SetOnPackageDone([&](TJclBorRADToolInstallation* IDE, const std::string& package_name,
                                 TJclBDSPlatform platform, PackageOutcome outcome) {
    progress.PackageDone(IDE->Name(), package_name, platform, outcome);
    indicator.Update();
  });
  installer.SetOnUpdateCompiling(
      [&](const std::vector<std::string>& compiling) { indicator.SetCompiling(compiling); });
  installer.SetStopPending([&] { return environment.stop_requested && environment.stop_requested(); });
  installer.SetProcessMessages([&] {
    indicator.Update();
    if (environment.stop_requested && environment.stop_requested()) installer.Stop();
    // Nobody reads the log any more (`| head` has ended): going on for minutes
    // unseen is not what was asked for, so the run stops between two package
    // steps as on Ctrl+C, which leaves every registration with its files.
    if (!out && !output_lost) {
      output_lost = true;
      indicator.Hide();
      err << "The standard output was closed (its reader has gone): the run stops." << std::endl;
      installer.Stop();
    }
  });
  auto report_unfinished = [&] {
    UnfinishedRun unfinished;
    unfinished.kind = settings.kind;
    unfinished.ide = installer.RunIDE();
    unfinished.ide_changed = unfinished.ide && unfinished.ide == changed_ide;
    unfinished.not_reached = IDEsNotReached(IDEArray, unfinished.ide);
    unfinished.install_arguments = settings.install_arguments;
    err << UnfinishedRunReport(unfinished) << std::flush;
  };

  // Said last, on standard error (and as the JSON document with --json).
  auto summarize = [&](RunEnd end, int code) {
    indicator.Finish();
    const std::string where = settings.log_file.empty()
                                  ? (settings.json ? "not kept (no --log)" : "standard output")
                                  : settings.log_file;
    const RunSummary summary = progress.Summary(end, where);
    for (const std::string& line : SummaryLines(summary)) err << line << '\n';
    if (const std::string undo = UndoRunLine(end, installer.LastRunJournal(), RunFrontEnd::CommandLine);
        !undo.empty())
      err << undo << '\n';
    err << std::flush;
    if (settings.json)
      out << JsonText(RunSummaryDocument(settings.kind, summary, code, settings.log_file,
                                         installer.LastRunJournal()))
          << std::flush;
    return code;
  };

  int exit_code = ExitDone;
  try {
    if (settings.kind == RunKind::Install) {
      installer.Install(IDEArray);
    } else {
      installer.Uninstall(IDEArray);
    }
    exit_code = package_errors > 0 ? ExitPackageErrors : ExitDone;
  } catch (const SilentAbort&) {
    indicator.Finish();
    err << "The run was stopped." << std::endl;
    report_unfinished();
    log_lost();
    return summarize(RunEnd::Stopped, ExitStoppedOrFailed);
  } catch (const RunLockTaken& error) {
    // Another run holds the machine: nothing has changed, as with bad input.
    indicator.Finish();
    err << error.what() << std::endl;
    return ExitBadUsage;
  } catch (const std::exception& error) {
    indicator.Finish();  // the message must not land on the indicator's line
    err << error.what() << std::endl;
    report_unfinished();
    log_lost();
    return summarize(RunEnd::Failed, ExitStoppedOrFailed);
  }
  indicator.Finish();
  if (log_lost()) {
    err << "The log file " << settings.log_file << " is incomplete." << std::endl;
    exit_code = ExitStoppedOrFailed;
  }
  return summarize(RunEnd::Finished, exit_code);
}

}  // namespace quaystone
