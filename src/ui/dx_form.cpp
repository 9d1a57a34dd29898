#include "ui/dx_form.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>

namespace quaystone {

namespace {

// How well a family's name says it is a sans-serif text face: 0 for a plain
// one ("Noto Sans", "Open Sans", "Verdana"), 1 for a variant or a face for one
// script ("Source Sans Pro", "Noto Sans Adlam"), -1 for no such face (serif,
// monospace, narrow ones).
int SansSerifNameRank(const QString& family) {
  static const QRegularExpression not_text("\\b(mono|narrow|condensed|symbols?)\\b",
                                           QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression plain_sans("(sans|^verdana|^helvetica|^arimo|^calibri|^carlito)$",
                                             QRegularExpression::CaseInsensitiveOption);
  if (not_text.match(family).hasMatch()) return -1;
  if (plain_sans.match(family).hasMatch()) return 0;
  return family.contains("sans", Qt::CaseInsensitive) ? 1 : -1;
}

}  // namespace

bool IsSansSerifFamily(const QString& family) {
  for (const char* known : {kFormFontName, kFormFallbackFontName})
    if (family.compare(known, Qt::CaseInsensitive) == 0) return true;
  for (const char* known : kSansSerifStandIns)
    if (family.compare(known, Qt::CaseInsensitive) == 0) return true;
  return SansSerifNameRank(family) >= 0;
}

QString GetSansSerifFontName(const QStringList& preferred, const QStringList& installed_families) {
  for (const QString& family : preferred)
    if (installed_families.contains(family, Qt::CaseInsensitive)) return family;
  for (const char* family : kSansSerifStandIns)
    if (installed_families.contains(family, Qt::CaseInsensitive)) return family;
  // Qt's own fallback for a missing family follows the system's font mapping,
  // which on Wine ends at a serif face: any installed sans-serif face is better.
  QString best;
  int best_rank = -1;
  for (const QString& family : installed_families) {
    const int rank = SansSerifNameRank(family);
    if (rank >= 0 && (best_rank < 0 || rank < best_rank)) {
      best = family;
      best_rank = rank;
    }
  }
  if (!best.isEmpty()) return best;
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
