#include "ui/uninstall_confirmation.h"

#include <QMessageBox>

namespace quaystone {

bool ConfirmUninstall(const TDxIDEArray& ides, QWidget* owner) {
  QString text = "Uninstall DevExpress Components from the following IDEs?\n";
  for (const TJclBorRADToolInstallation* ide : ides) text += '\n' + QString::fromStdString(ide->Name());
  QMessageBox question(QMessageBox::Question, "Confirmation", text, QMessageBox::Ok | QMessageBox::Cancel,
                       owner);
  // Removing is the step that cannot be taken back: Enter does not do it.
  question.setDefaultButton(QMessageBox::Cancel);
  return question.exec() == QMessageBox::Ok;
}

}  // namespace quaystone
