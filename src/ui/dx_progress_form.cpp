/*
 * Shows one run of the installer: a running log, package counts with a clock, a question after an
 * error, and a summary at the end. Reports come in through UpdateProgress, UpdateProgressState and
 * PackageDone, and the installer's state decides what the window does and which action its button
 * carries. The counts live in run_progress_, which Initial drops and StartCounting creates, so
 * Initial has to come first. ShowCounts redraws them on progress and once a second, until
 * ShowSummary stops the clock and writes the result.
 */
#include "ui/dx_progress_form.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QTextDocument>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "engine/run_undo_hint.h"
#include "platform/taskbar_progress.h"
#include "ui/dx_action_button.h"
#include "ui/dx_elided_label.h"
#include "ui/dx_images.h"
#include "ui/error_question_box.h"
#include "ui/fixed_font.h"
#include "ui/still_progress_style.h"

namespace quaystone {
namespace {

constexpr int kSeparatorLength = 100;
constexpr const char* kErrorQuestion = "An error has occurred, do you want to continue?";
// Where the desktop program's log is: this window keeps it.
constexpr const char* kLogLocation = "below, in this window";

QString Capitalized(const std::string& text) {
  QString result = QString::fromStdString(text);
  if (!result.isEmpty()) result[0] = result[0].toUpper();
  return result;
}

}  // namespace

TDxProgressForm::TDxProgressForm(QWidget* owner) : TDxForm(owner) {
  PanLogs = new QFrame(this);
  ProgressLogs = new QPlainTextEdit(PanLogs);
  ProgressLogs->setReadOnly(true);
  ProgressLogs->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  ProgressLogs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  ProgressTitle = new ElidedLabel(PanLogs);
  ProgressTitle->setMinimumHeight(25);
  auto* bevel = new QFrame(PanLogs);
  bevel->setFrameShape(QFrame::HLine);
  bevel->setFrameShadow(QFrame::Sunken);

  summary_verdict = new QLabel(PanLogs);
  QFont verdict_font = summary_verdict->font();
  verdict_font.setBold(true);
  verdict_font.setPointSizeF(verdict_font.pointSizeF() * 1.2);
  summary_verdict->setFont(verdict_font);
  summary_verdict->hide();
  summary_text = new QPlainTextEdit(PanLogs);
  summary_text->setReadOnly(true);
  summary_text->setLineWrapMode(QPlainTextEdit::NoWrap);
  summary_text->setFont(InstalledFixedFont());
  summary_text->hide();

  auto* panel_layout = new QVBoxLayout(PanLogs);
  panel_layout->setContentsMargins(0, 0, 0, 0);
  panel_layout->setSpacing(0);
  panel_layout->addWidget(summary_verdict);
  panel_layout->addWidget(summary_text);
  panel_layout->addWidget(ProgressLogs, 1);
  panel_layout->addWidget(ProgressTitle);
  panel_layout->addWidget(bevel);

  ActionStop = new QAction(GetProgressImage(ProgressImage::Stop), "&Stop", this);
  ActionClose = new QAction(GetProgressImage(ProgressImage::Close), "&Close", this);
  connect(ActionStop, &QAction::triggered, this, [this] { ActionStopExecute(); });
  connect(ActionClose, &QAction::triggered, this, [this] { ActionCloseExecute(); });
  BtnAction = new ActionButton(this);
  BtnAction->setMinimumSize(75, 25);
  BtnAction->SetAction(ActionClose);

  progress_bar = new QProgressBar(this);
  // A range of 0 to 1 at value 0 is an empty bar; 0 to 0 would show Qt's busy display.
  progress_bar->setRange(0, 1);
  progress_bar->setValue(0);
  progress_bar->setFormat("%v of %m packages");
  KeepProgressHighlightClear(*progress_bar);
  progress_status = new QLabel(this);
  clock_timer_ = new QTimer(this);
  // Keeps the elapsed time moving while no package finishes.
  clock_timer_->setInterval(1000);
  connect(clock_timer_, &QTimer::timeout, this, [this] { ShowCounts(); });

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(progress_bar, 2);
  buttons->addWidget(progress_status, 3);
  buttons->addWidget(BtnAction);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->addWidget(PanLogs, 1);
  layout->addLayout(buttons);

  resize(796, 424);
  FormCreate();
}

void TDxProgressForm::FormCreate() {
  setWindowTitle(ApplicationTitle());
  setWindowIcon(GetLogoImage());
  // While this is null, UpdateProgress and UpdateProgressState return at once and FormCloseQuery
  // lets the window close.
  FInstaller = nullptr;
  FTarget.clear();
  FTargetLogs.clear();
}

// Puts the window back to its idle look and forgets the last run's counts and stop flags. A
// stop_seen_ left over would make the next run's summary read as stopped.
void TDxProgressForm::Initial() {
  ProgressLogs->clear();
  summary_verdict->hide();
  summary_text->hide();
  summary_text->clear();
  run_progress_.reset();
  stop_seen_ = false;
  stop_asked_ = false;
  progress_bar->setRange(0, 1);
  progress_bar->setValue(0);
  progress_status->clear();
  BtnAction->SetAction(ActionClose);
  show();
  raise();
}

void TDxProgressForm::UpdateProgress(TJclBorRADToolInstallation* IDE, const TDxComponentProfile* Component,
                                     const std::string& Task, const std::string& Target) {
  if (!FInstaller) return;
  if (FInstaller->State() == dxisRunning) BtnAction->SetAction(ActionStop);
  std::string title = IDE ? IDE->Name() : std::string();
  if (Component) title += " > " + Component->ComponentName();
  if (!Task.empty()) title += " > " + Task;
  // FTargetLogs holds the lines of the current target alone, so that the question after an error
  // quotes those and not the whole log.
  if (Target != FTarget) {
    FTargetLogs.clear();
    AppendLog(QString(kSeparatorLength, '-'));
  }
  FTarget = Target;
  if (!Target.empty()) title += " > " + Target;
  ProgressTitle->setText(QString::fromStdString(title));
  if (run_progress_) {
    run_progress_->UpdateProgress(IDE ? IDE->Name() : std::string(), Task, Target);
    ShowCounts();
  }
}

void TDxProgressForm::UpdateProgressState(const std::string& StateText) {
  if (!FInstaller) return;
  AppendLog(QString::fromStdString(StateText));
  // Recorded before the state is looked at, so that the error question below includes this very
  // line.
  FTargetLogs.push_back(StateText);
  if (run_progress_) run_progress_->UpdateProgressState(StateText);
  switch (FInstaller->State()) {
    case dxisNormal:
      // The summary is written first because ShowModal holds this call until the window is hidden.
      // A stop is known from the earlier dxisStopped report, since the state is dxisNormal by now.
      ShowSummary(stop_seen_ ? RunEnd::Stopped : RunEnd::Finished);
      BtnAction->SetAction(ActionClose);
      ProgressTitle->setText(QString::fromStdString(StateText));
      close();
      ShowModal();
      break;
    case dxisError: {
      QString text;
      for (const std::string& line : FTargetLogs) text += QString::fromStdString(line) + '\n';
      ErrorQuestionBox question("Confirmation", text, kErrorQuestion, this);
      // Any answer other than Ok asks the installer to stop, by way of ActionStopExecute.
      if (question.exec() != QMessageBox::Ok) ActionStop->trigger();
      break;
    }
    case dxisStopped:
      stop_seen_ = true;
      break;
    case dxisRunning:
      break;
  }
}

// Unlike the dxisNormal case, this writes a failed summary without closing the window or showing
// it modally.
void TDxProgressForm::RunAbandoned() {
  ShowSummary(RunEnd::Failed);
  BtnAction->SetAction(ActionClose);
}

void TDxProgressForm::StartCounting(std::vector<PlatformTally> planned, RunProgress::Clock clock) {
  run_progress_ = std::make_unique<RunProgress>(std::move(planned), std::move(clock));
  ShowCounts();
  clock_timer_->start();
}

void TDxProgressForm::PackageDone(TJclBorRADToolInstallation* IDE, const std::string& package_name,
                                  TJclBDSPlatform platform, PackageOutcome outcome) {
  if (!run_progress_ || !IDE) return;
  run_progress_->PackageDone(IDE->Name(), package_name, platform, outcome);
  ShowCounts();
}

void TDxProgressForm::ShowCounts() {
  if (!run_progress_) return;
  const RunProgress& progress = *run_progress_;
  TaskbarProgress taskbar;
  if (progress.Total() > 0) {
    // With 5 of 12 done and 1 failed, the bar shows "5 of 12 packages" and the taskbar the same
    // share in its error state.
    progress_bar->setRange(0, progress.Total());
    progress_bar->setValue(progress.Done());
    taskbar = {progress.Failed() > 0 ? TaskbarState::Error : TaskbarState::Normal, progress.Done(),
               progress.Total()};
  } else {
    progress_bar->setRange(0, 0);  // busy: an uninstall plans no compile
    taskbar.state = TaskbarState::Indeterminate;
  }
  std::string status = progress.IDEName();
  if (!progress.PlatformName().empty()) status += " " + progress.PlatformName();
  // The separator is left out when there is no IDE or platform name before it.
  status += (status.empty() ? "" : " · ") + DurationText(progress.Elapsed()) + " elapsed";
  // Left() may have no estimate, and then only the elapsed time is given.
  if (const auto left = progress.Left()) status += ", about " + DurationText(*left) + " left";
  if (stop_asked_) status += " · stopping after the compiles under way";
  progress_status->setText(QString::fromStdString(status));
  ShowTaskbarProgress(static_cast<std::uintptr_t>(winId()), taskbar);
}

void TDxProgressForm::ShowSummary(RunEnd end) {
  // Stopped first, so that no later tick overwrites the final status text set further down.
  clock_timer_->stop();
  if (!run_progress_) return;
  // A last refresh brings the bar to its final value; its status text is replaced below by the
  // time taken.
  ShowCounts();
  const RunSummary summary = run_progress_->Summary(end, kLogLocation);
  summary_verdict->setText(Capitalized(RunVerdict(summary)));
  QString text;
  // The verdict stands in its own label; the rest of the summary below it.
  std::vector<std::string> lines = SummaryLines(summary);
  if (std::string undo =
          UndoRunLine(end, FInstaller ? FInstaller->LastRunJournal() : "", RunFrontEnd::Desktop);
      !undo.empty())
    lines.push_back(std::move(undo));
  for (std::size_t index = 1; index < lines.size(); ++index) {
    text += QString::fromStdString(lines[index]) + (index + 1 < lines.size() ? "\n" : "");
  }
  summary_text->setPlainText(text);
  // Room for every line (and a horizontal scroll bar) up to a dozen; more scroll.
  const int shown_lines = std::min(static_cast<int>(lines.size()), 12) + 1;
  const int margins =
      2 * (summary_text->frameWidth() + static_cast<int>(summary_text->document()->documentMargin()));
  // 5 entries in lines give min(5, 12) + 1 = 6 line heights, 20 give 13.
  summary_text->setFixedHeight(summary_text->fontMetrics().lineSpacing() * shown_lines + margins);
  // The empty style sheet takes back the red of an earlier run.
  summary_verdict->setStyleSheet(summary.FailedCount() > 0 ? "color: #b00000;" : "");
  progress_status->setText(QString::fromStdString(DurationText(summary.elapsed) + " taken"));
  summary_verdict->show();
  summary_text->show();
  // The run is over: the button keeps a failure's mark, else turns plain again.
  TaskbarProgress taskbar;
  // The total is raised to at least 1 so that the error mark is not given a range of 0.
  if (summary.FailedCount() > 0)
    taskbar = {TaskbarState::Error, run_progress_->Done(), std::max(run_progress_->Total(), 1)};
  ShowTaskbarProgress(static_cast<std::uintptr_t>(winId()), taskbar);
}

// Refuses to close in any state but dxisNormal, so a run under way keeps its window.
bool TDxProgressForm::FormCloseQuery() { return !FInstaller || FInstaller->State() == dxisNormal; }

void TDxProgressForm::ActionStopExecute() {
  if (!FInstaller) return;
  FInstaller->Stop();
  // If the installer is already back at dxisNormal there is nothing left to wait for, so no notice
  // is shown.
  stop_asked_ = FInstaller->State() != dxisNormal;
  ShowCounts();
}

void TDxProgressForm::ActionCloseExecute() { close(); }

void TDxProgressForm::AppendLog(const QString& line) {
  ProgressLogs->appendPlainText(line);
  // Read after the append, when maximum() already counts the new line.
  ProgressLogs->verticalScrollBar()->setValue(ProgressLogs->verticalScrollBar()->maximum());
}

}  // namespace quaystone
