#pragma once

#include <string>
#include <vector>

#include "engine/dx_installer.h"
#include "ui/dx_form.h"

class QAction;
class QFrame;
class QPlainTextEdit;

namespace quaystone {

class ActionButton;
class ElidedLabel;

// The window that shows a running install or uninstall: a one-line title for
// the current step, the log, and one button that stops the run while it is in
// progress and closes the window when it is over.
class TDxProgressForm : public TDxForm {
  Q_OBJECT

 public:
  explicit TDxProgressForm(QWidget* Owner = nullptr);

  TDxInstaller* Installer() const { return FInstaller; }
  void SetInstaller(TDxInstaller* Value) { FInstaller = Value; }

  // Before each run: an empty log, the Close button, shown (not modal).
  void Initial();
  // The receivers of the installer's two events.
  void UpdateProgress(TJclBorRADToolInstallation* IDE, const TDxComponentProfile* Component,
                      const std::string& Task, const std::string& Target);
  void UpdateProgressState(const std::string& StateText);
  // A run that ended with an unexpected error brings no "Finished!": the log
  // stays on screen and the button turns into Close.
  void RunAbandoned();

  QFrame* PanLogs;
  QPlainTextEdit* ProgressLogs;
  ElidedLabel* ProgressTitle;
  ActionButton* BtnAction;
  QAction* ActionStop;
  QAction* ActionClose;

 protected:
  bool FormCloseQuery() override;

 private:
  void FormCreate();
  void ActionStopExecute();
  void ActionCloseExecute();
  void AppendLog(const QString& Line);
  // Keeps the window painted while a compile writes its output; user input
  // waits for the installer's stop check, so a Stop never lands in the middle
  // of a package step.
  void RepaintDuringRun();

  TDxInstaller* FInstaller = nullptr;
  std::string FTarget;
  std::vector<std::string> FTargetLogs;
};

}  // namespace quaystone
