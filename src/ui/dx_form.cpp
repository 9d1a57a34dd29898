#include "ui/dx_form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace quaystone {

QString GetFormFontName(const QStringList& InstalledFamilies) {
  if (InstalledFamilies.contains(DxFormFontName, Qt::CaseInsensitive)) return DxFormFontName;
  return DxFormFallbackFontName;
}

QString ApplicationTitle() { return QGuiApplication::applicationDisplayName(); }

TDxForm::TDxForm(QWidget* Owner) : QWidget(Owner, Qt::Window) {
  setFont(QFont(GetFormFontName(QFontDatabase::families()), DxFormFontPointSize));
}

TDxForm::~TDxForm() {
  if (FModalLoop) FModalLoop->quit();
}

void TDxForm::ShowModal() {
  const Qt::WindowModality modality = windowModality();
  // The modality of a visible window only takes effect when it is shown again.
  if (isVisible()) hide();
  QEventLoop loop;
  FModalLoop = &loop;
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
  QPointer<TDxForm> self(this);
  loop.exec(QEventLoop::DialogExec);
  if (!self) return;
  FModalLoop = nullptr;
  setWindowModality(modality);
}

void TDxForm::closeEvent(QCloseEvent* Event) {
  if (FormCloseQuery()) {
    Event->accept();
  } else {
    Event->ignore();
  }
}

void TDxForm::hideEvent(QHideEvent* Event) {
  QWidget::hideEvent(Event);
  if (FModalLoop && !Event->spontaneous()) FModalLoop->quit();
}

void TDxForm::showEvent(QShowEvent* Event) {
  // Centred on its screen the first time it appears.
  if (!FPlaced && !Event->spontaneous()) {
    FPlaced = true;
    if (const QScreen* screen = this->screen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      move(frame.topLeft());
    }
  }
  QWidget::showEvent(Event);
}

}  // namespace quaystone
