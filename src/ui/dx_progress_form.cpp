#include "ui/dx_progress_form.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ui/dx_action_button.h"
#include "ui/dx_elided_label.h"
#include "ui/dx_images.h"
#include "ui/error_question_box.h"

namespace quaystone {
namespace {

constexpr int kSeparatorLength = 100;
constexpr const char* kErrorQuestion = "An error has occurred, do you want to continue?";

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

  auto* panel_layout = new QVBoxLayout(PanLogs);
  panel_layout->setContentsMargins(0, 0, 0, 0);
  panel_layout->setSpacing(0);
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

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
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
  FInstaller = nullptr;
  FTarget.clear();
  FTargetLogs.clear();
}

void TDxProgressForm::Initial() {
  ProgressLogs->clear();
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
  if (Target != FTarget) {
    FTargetLogs.clear();
    AppendLog(QString(kSeparatorLength, '-'));
  }
  FTarget = Target;
  if (!Target.empty()) title += " > " + Target;
  ProgressTitle->setText(QString::fromStdString(title));
}

void TDxProgressForm::UpdateProgressState(const std::string& StateText) {
  if (!FInstaller) return;
  AppendLog(QString::fromStdString(StateText));
  FTargetLogs.push_back(StateText);
  switch (FInstaller->State()) {
    case dxisNormal:
      BtnAction->SetAction(ActionClose);
      ProgressTitle->setText(QString::fromStdString(StateText));
      close();
      ShowModal();
      break;
    case dxisError: {
      QString text;
      for (const std::string& line : FTargetLogs) text += QString::fromStdString(line) + '\n';
      ErrorQuestionBox question("Confirmation", text, kErrorQuestion, this);
      if (question.exec() != QMessageBox::Ok) ActionStop->trigger();
      break;
    }
    case dxisRunning:
    case dxisStopped:
      break;
  }
}

void TDxProgressForm::RunAbandoned() { BtnAction->SetAction(ActionClose); }

bool TDxProgressForm::FormCloseQuery() { return !FInstaller || FInstaller->State() == dxisNormal; }

void TDxProgressForm::ActionStopExecute() {
  if (FInstaller) FInstaller->Stop();
}

void TDxProgressForm::ActionCloseExecute() { close(); }

void TDxProgressForm::AppendLog(const QString& line) {
  ProgressLogs->appendPlainText(line);
  ProgressLogs->verticalScrollBar()->setValue(ProgressLogs->verticalScrollBar()->maximum());
}

}  // namespace quaystone
