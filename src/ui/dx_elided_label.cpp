/*
 * Draws one line of text cut in the middle to fit, working out the cut at each paint, so a resize
 * needs no stored result.
 */
#include "ui/dx_elided_label.h"

#include <QPainter>

namespace quaystone {

ElidedLabel::ElidedLabel(QWidget* Parent) : QFrame(Parent) {
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void ElidedLabel::setText(const QString& Value) {
  if (Value == text_) return;
  text_ = Value;
  setToolTip(text_);
  // No new layout is requested: the height hint does not depend on the text, and the size policy
  // ignores the width hint.
  update();
}

QString ElidedLabel::DisplayedText() const {
  return fontMetrics().elidedText(text_, Qt::ElideMiddle, contentsRect().width());
}

QSize ElidedLabel::sizeHint() const {
  const QMargins margins = contentsMargins();
  return QSize(fontMetrics().horizontalAdvance(text_) + margins.left() + margins.right(),
               fontMetrics().height() + margins.top() + margins.bottom());
}

// Width 0 lets a layout shrink the label below its text.
QSize ElidedLabel::minimumSizeHint() const { return QSize(0, sizeHint().height()); }

void ElidedLabel::paintEvent(QPaintEvent* Event) {
  QFrame::paintEvent(Event);
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, DisplayedText());
}

}  // namespace quaystone
