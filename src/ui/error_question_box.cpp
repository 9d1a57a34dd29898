#include "ui/error_question_box.h"

#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QTextDocument>
#include <algorithm>

#include "ui/window_placement.h"

namespace quaystone {
namespace {

// The text view's largest starting size, in characters and lines of its font.
constexpr int kMostColumns = 100;
constexpr int kMostLines = 20;
constexpr int kFewestLines = 4;
// Room the box needs on the screen beside the text view (icon, buttons,
// margins, frame).
constexpr int kBoxMargin = 200;

}  // namespace

ErrorQuestionBox::ErrorQuestionBox(const QString& title, const QString& details, const QString& question,
                                   QWidget* owner)
    : QMessageBox(QMessageBox::Question, title, details + '\n' + question,
                  QMessageBox::Ok | QMessageBox::Cancel, owner),
      text_view_(new QPlainTextEdit(this)) {
  setDefaultButton(QMessageBox::Ok);
  text_view_->setReadOnly(true);
  text_view_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text_view_->setPlainText(details.endsWith('\n') ? details.chopped(1) : details);
  // However long the details, the question stays in sight.
  setInformativeText(question);
  // The box's own label can neither scroll nor break a long path: the text
  // view takes its place in the layout, and the hidden label keeps the text.
  auto* label = findChild<QLabel*>("qt_msgbox_label");
  auto* grid = qobject_cast<QGridLayout*>(layout());
  QLayoutItem* replaced =
      label != nullptr && grid != nullptr ? grid->replaceWidget(label, text_view_) : nullptr;
  if (replaced != nullptr) {
    delete replaced;
    label->hide();
  } else if (grid != nullptr) {
    // A message box laid out otherwise: the view goes below the text.
    grid->addWidget(text_view_, grid->rowCount(), 0, 1, grid->columnCount());
  }
  SizeTextView();
}

void ErrorQuestionBox::SizeTextView() {
  const QFontMetrics metrics = text_view_->fontMetrics();
  int widest = 0;
  const QStringList lines = text_view_->toPlainText().split('\n');
  for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
  const int scroll_bar = text_view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int chrome =
      2 * text_view_->frameWidth() + 2 * static_cast<int>(text_view_->document()->documentMargin());
  const int line_count = std::clamp(static_cast<int>(lines.size()), kFewestLines, kMostLines);
  QSize size(std::min(widest + chrome + scroll_bar, metrics.averageCharWidth() * kMostColumns),
             line_count * metrics.lineSpacing() + chrome + scroll_bar);
  const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
  if (const QScreen* screen = owner != nullptr ? owner->screen() : this->screen()) {
    const QSize room = screen->availableGeometry().size() - QSize(kBoxMargin, kBoxMargin);
    size = size.boundedTo(room).expandedTo(QSize(metrics.averageCharWidth() * 20, metrics.lineSpacing() * 2));
  }
  text_view_->setMinimumSize(size);
}

void ErrorQuestionBox::showEvent(QShowEvent* event) {
  // The message box fixes its size to what its own label would need; this one
  // takes the size of its text view and can be made larger. The place
  // follows the size.
  QMessageBox::showEvent(event);
  setMinimumSize(layout()->totalMinimumSize());
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  resize(minimumSize());
  if (!event->spontaneous() && parentWidget() != nullptr && parentWidget()->window()->isVisible())
    CentreOnOwner(*this, *parentWidget()->window());
}

}  // namespace quaystone
