#pragma once

#include <QDialog>
#include <vector>

#include "engine/install_status.h"
#include "engine/run_plan.h"

class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace quaystone {

// The plan of a run in a scrollable text, with a Close button: what the
// Preview buttons of the Install and Uninstall pages show.
class PlanPreviewForm : public QDialog {
  Q_OBJECT

 public:
  PlanPreviewForm(const QString& title, const std::vector<IdeRunPlan>& plans, QWidget* owner);

  QPlainTextEdit* memo_plan;
  QPushButton* btn_close;
};

// Shows the plan modally and returns once it is closed.
void ShowPlanPreview(QWidget* owner, const QString& title, const std::vector<IdeRunPlan>& plans);

// "Installed from C:\DX" (with what is amiss), or "Not installed".
QString InstallStatusText(const IdeInstallStatus& status);

}  // namespace quaystone
