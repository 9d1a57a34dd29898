#pragma once

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <string>

#include "modal_answerer.h"
#include "ui/main_form.h"

namespace quaystone::testing {

// An answer for the folder picker: chooses Folder and accepts.
inline ModalAnswerer::Answer ChooseInFolderDialog(const std::string& folder,
                                                  std::function<void()> after_accept = {}) {
  return [folder, after_accept](QWidget* modal) {
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (dialog == nullptr) {
      modal->close();
      return;
    }
    const QString path = QString::fromStdString(folder);
    dialog->setDirectory(QFileInfo(path).absolutePath());
    dialog->selectFile(path);
    QMetaObject::invokeMethod(dialog, "accept", Qt::DirectConnection);
    if (after_accept) after_accept();
  };
}

// Chooses the installation file directory as a user does: the button at the
// edit's right end, then the folder in the picker.
inline void ChooseInstallFileDir(TMainForm& form, ModalAnswerer& answerer, const std::string& folder) {
  answerer.Then(ChooseInFolderDialog(folder));
  form.edit_install_file_dir_right_button->trigger();
}

inline QStringList LogLines(const QPlainTextEdit& log) {
  QStringList lines = log.toPlainText().split('\n');
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  return lines;
}

}  // namespace quaystone::testing
