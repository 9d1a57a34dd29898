#include "cli/cli_run.h"

#include <fstream>

#include "base/error.h"
#include "cli/progress_indicator.h"
#include "cli/progress_log.h"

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
  }
  RunHooks(const RunHooks&) = delete;
  RunHooks& operator=(const RunHooks&) = delete;

 private:
  TDxInstaller& installer_;
};

}  // namespace

int ExecuteRun(TDxInstaller& installer, const TDxIDEArray& IDEArray, const RunSettings& settings,
               std::ostream& out, std::ostream& err, const CliEnvironment& environment) {
  if (installer.IDEs().AnyInstanceRunning()) {
    err << "Please close all running IDEs." << std::endl;
    return ExitIDERunning;
  }
  std::ofstream log_file;
  if (!settings.log_file.empty()) {
    log_file.open(settings.log_file, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!log_file) throw Error("Cannot write the log file " + settings.log_file);
  }

  ProgressLogWriter writer(out, log_file.is_open() ? &log_file : nullptr);
  ProgressIndicator indicator(err, environment.error_is_terminal,
                              CountPackageSteps(installer, IDEArray, settings.kind));
  int package_errors = 0;
  RunHooks hooks(installer);
  installer.SetOnUpdateProgress([&](TJclBorRADToolInstallation* IDE, const TDxComponentProfile* Component,
                                    const std::string& Task, const std::string& Target) {
    indicator.Hide();
    writer.UpdateProgress(IDE->Name(), Component, Task, Target);
    indicator.Show();
  });
  installer.SetOnUpdateProgressState([&](const std::string& StateText) {
    indicator.Hide();
    writer.UpdateProgressState(StateText);
    indicator.Show();
    // The installer is in the error state exactly while it reports "Error.".
    if (installer.State() != dxisError) return;
    ++package_errors;
    if (settings.on_error == OnErrorAnswer::Stop) installer.Stop();
  });
  installer.SetProcessMessages([&] {
    indicator.StepBegins();
    if (environment.stop_requested && environment.stop_requested()) installer.Stop();
  });

  int exit_code = ExitDone;
  try {
    if (settings.kind == RunKind::Install) {
      installer.Install(IDEArray);
    } else {
      installer.Uninstall(IDEArray);
    }
    exit_code = package_errors > 0 ? ExitPackageErrors : ExitDone;
  } catch (const SilentAbort&) {
    exit_code = ExitStoppedOrFailed;
  } catch (const std::exception& error) {
    indicator.Finish();  // the message must not land on the indicator's line
    err << error.what() << std::endl;
    return ExitStoppedOrFailed;
  }
  indicator.Finish();
  return exit_code;
}

}  // namespace quaystone
