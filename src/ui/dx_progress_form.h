#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/dx_installer.h"
#include "engine/run_progress.h"
#include "ui/dx_form.h"

class QAction;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QTimer;

namespace quaystone {

class ActionButton;
class ElidedLabel;

// The window that shows a running install or uninstall: a one-line title for
// the current step, the log, and one button that stops the run while it is in
// progress and closes the window when it is over.
class TDxProgressForm : public TDxForm {
  Q_OBJECT

 public:
  explicit TDxProgressForm(QWidget* owner = nullptr);

  TDxInstaller* Installer() const { return FInstaller; }
  void SetInstaller(TDxInstaller* Value) { FInstaller = Value; }

  // Before each run: an empty log, the Close button, shown (not modal).
  void Initial();
  // The receivers of the installer's two events.
  void UpdateProgress(TJclBorRADToolInstallation* IDE, const TDxComponentProfile* Component,
                      const std::string& Task, const std::string& Target);
  void UpdateProgressState(const std::string& StateText);
  // A run that ended with an unexpected error brings no "Finished!": the log
  // stays on screen, with the summary above it, and the button turns into Close.
  void RunAbandoned();

  // After Initial: the compiles that the run plans (none for an uninstall),
  // which the bar counts; the time is taken from clock.
  void StartCounting(std::vector<PlatformTally> planned,
                     RunProgress::Clock clock = std::chrono::steady_clock::now);
  // The receiver of the installer's package outcomes.
  void PackageDone(TJclBorRADToolInstallation* IDE, const std::string& package_name, TJclBDSPlatform platform,
                   PackageOutcome outcome);
  // The counts of the run shown last; none before the first StartCounting.
  const RunProgress* Progress() const { return run_progress_.get(); }

  QFrame* PanLogs;
  QPlainTextEdit* ProgressLogs;
  ElidedLabel* ProgressTitle;
  ActionButton* BtnAction;
  QAction* ActionStop;
  QAction* ActionClose;
  // "N of M packages"; busy without a measure while no compile is planned.
  QProgressBar* progress_bar;
  // The IDE and platform at hand, the time taken and the time left.
  QLabel* progress_status;
  // The final display: the outcome in words ("done", "2 packages failed")
  // and the summary, above the log.
  QLabel* summary_verdict;
  QPlainTextEdit* summary_text;

 protected:
  bool FormCloseQuery() override;

 private:
  void FormCreate();
  void ActionStopExecute();
  void ActionCloseExecute();
  void AppendLog(const QString& line);
  void ShowCounts();
  void ShowSummary(RunEnd end);

  std::unique_ptr<RunProgress> run_progress_;
  QTimer* clock_timer_;  // the elapsed time moves on between events
  bool stop_seen_ = false;
  // Stop was clicked: the status says so at once, though the run stops only
  // when the compiles under way have ended.
  bool stop_asked_ = false;

  TDxInstaller* FInstaller = nullptr;
  std::string FTarget;
  std::vector<std::string> FTargetLogs;
};

}  // namespace quaystone
