#include "ui/dx_form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace quaystone {

QString GetSansSerifFontName(const QStringList& Preferred, const QStringList& InstalledFamilies) {
  for (const QString& family : Preferred)
    if (InstalledFamilies.contains(family, Qt::CaseInsensitive)) return family;
  for (const char* family : DxSansSerifStandIns)
    if (InstalledFamilies.contains(family, Qt::CaseInsensitive)) return family;
  return Preferred.isEmpty() ? QString() : Preferred.last();
}

QString GetFormFontName(const QStringList& InstalledFamilies) {
  return GetSansSerifFontName({kFormFontName, kFormFallbackFontName}, InstalledFamilies);
}

QFont MakeSansSerifFont(const QStringList& Preferred) {
  QFont font(GetSansSerifFontName(Preferred, QFontDatabase::families()));
  font.setStyleHint(QFont::SansSerif);
  return font;
}

QString ApplicationTitle() { return QGuiApplication::applicationDisplayName(); }

TDxForm::TDxForm(QWidget* Owner) : QWidget(Owner, Qt::Window) {
  QFont font = MakeSansSerifFont({kFormFontName, kFormFallbackFontName});
  font.setPointSize(kFormFontPointSize);
  setFont(font);
}

TDxForm::~TDxForm() {
  if (modal_loop_) modal_loop_->quit();
}

void TDxForm::ShowModal() {
  const Qt::WindowModality modality = windowModality();
  // The modality of a visible window only takes effect when it is shown again.
  if (isVisible()) hide();
  QEventLoop loop;
  modal_loop_ = &loop;
  setWindowModality(Qt::ApplicationModal);
  show();
  raise();
  activateWindow();
  QPointer<TDxForm> self(this);
  loop.exec(QEventLoop::DialogExec);
  if (!self) return;
  modal_loop_ = nullptr;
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
  if (modal_loop_ && !Event->spontaneous()) modal_loop_->quit();
}

void TDxForm::showEvent(QShowEvent* Event) {
  // Centred on its screen the first time it appears.
  if (!placed_ && !Event->spontaneous()) {
    placed_ = true;
    if (const QScreen* screen = this->screen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      move(frame.topLeft());
    }
  }
  QWidget::showEvent(Event);
}

}  // namespace quaystone
