/*
 * Shows what a run would do as read-only text in a modal dialog, and words an IDE's install state
 * as a single line. ShowPlanPreview keeps a PlanPreviewForm on the stack, whose constructor turns
 * the plans into text once, and blocks until it is closed. InstallStatusText stands apart from the
 * dialog and works only from the status passed to it.
 */
#include "ui/plan_preview.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/dx_form.h"

namespace quaystone {

PlanPreviewForm::PlanPreviewForm(const QString& title, const std::vector<IdeRunPlan>& plans, QWidget* owner)
    : QDialog(owner) {
  setWindowTitle(ApplicationTitle() + " - " + title);
  setObjectName("PlanPreview");
  memo_plan = new QPlainTextEdit(this);
  memo_plan->setReadOnly(true);
  memo_plan->setLineWrapMode(QPlainTextEdit::NoWrap);
  QStringList lines;
  for (const std::string& line : RunPlanLines(plans)) lines << QString::fromStdString(line);
  memo_plan->setPlainText(lines.join('\n'));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  btn_close = buttons->button(QDialogButtonBox::Close);
  // A Close button has the reject role, so its click arrives here as rejected, not accepted.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(memo_plan, 1);
  layout->addWidget(buttons);
  resize(760, 520);
}

void ShowPlanPreview(QWidget* owner, const QString& title, const std::vector<IdeRunPlan>& plans) {
  PlanPreviewForm form(title, plans, owner);
  form.exec();
}

QString InstallStatusText(const IdeInstallStatus& status) {
  if (!status.Installed()) {
    // Packages can stay registered without an install: 3 of them give "Not installed; 3 package(s)
    // still registered".
    return status.registered.empty()
               ? "Not installed"
               : QString("Not installed; %1 package(s) still registered").arg(status.registered.size());
  }
  QString text = "Installed from " + QString::fromStdString(status.install_dir);
  if (!status.install_dir_exists) text += " (the folder no longer exists)";
  const auto missing = std::count_if(status.registered.begin(), status.registered.end(),
                                     [](const RegisteredPackage& package) { return !package.file_exists; });
  // Each note appears only when it applies: 2 missing files and no stale path end the line with ";
  // 2 registered file(s) missing".
  if (missing > 0) text += QString("; %1 registered file(s) missing").arg(missing);
  if (!status.stale_paths.empty())
    text += QString("; %1 path entry(ies) name a folder that is gone").arg(status.stale_paths.size());
  return text;
}

}  // namespace quaystone
