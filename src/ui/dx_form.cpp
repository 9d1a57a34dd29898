#include "ui/dx_form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace quaystone {

QString GetSansSerifFontName(const QStringList& preferred, const QStringList& installed_families) {
  for (const QString& family : preferred)
    if (installed_families.contains(family, Qt::CaseInsensitive)) return family;
  for (const char* family : kSansSerifStandIns)
    if (installed_families.contains(family, Qt::CaseInsensitive)) return family;
  return preferred.isEmpty() ? QString() : preferred.last();
}

QString GetFormFontName(const QStringList& installed_families) {
  return GetSansSerifFontName({kFormFontName, kFormFallbackFontName}, installed_families);
}

QFont MakeSansSerifFont(const QStringList& preferred) {
  QFont font(GetSansSerifFontName(preferred, QFontDatabase::families()));
  font.setStyleHint(QFont::SansSerif);
  return font;
}

QString ApplicationTitle() { return QCoreApplication::applicationName(); }

TDxForm::TDxForm(QWidget* owner) : QWidget(owner, Qt::Window) {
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

void TDxForm::closeEvent(QCloseEvent* event) {
  if (FormCloseQuery()) {
    event->accept();
  } else {
    event->ignore();
  }
}

void TDxForm::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (modal_loop_ && !event->spontaneous()) modal_loop_->quit();
}

void TDxForm::showEvent(QShowEvent* event) {
  // Centred on its screen the first time it appears.
  if (!placed_ && !event->spontaneous()) {
    placed_ = true;
    if (const QScreen* screen = this->screen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(screen->availableGeometry().center());
      move(frame.topLeft());
    }
  }
  QWidget::showEvent(event);
}

}  // namespace quaystone
