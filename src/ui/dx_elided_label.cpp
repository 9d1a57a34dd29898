#include "ui/dx_elided_label.h"

#include <QPainter>

namespace quaystone {

TDxElidedLabel::TDxElidedLabel(QWidget* Parent) : QFrame(Parent) {
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

void TDxElidedLabel::setText(const QString& Value) {
  if (Value == FText) return;
  FText = Value;
  setToolTip(FText);
  update();
}

QString TDxElidedLabel::DisplayedText() const {
  return fontMetrics().elidedText(FText, Qt::ElideMiddle, contentsRect().width());
}

QSize TDxElidedLabel::sizeHint() const {
  const QMargins margins = contentsMargins();
  return QSize(fontMetrics().horizontalAdvance(FText) + margins.left() + margins.right(),
               fontMetrics().height() + margins.top() + margins.bottom());
}

QSize TDxElidedLabel::minimumSizeHint() const { return QSize(0, sizeHint().height()); }

void TDxElidedLabel::paintEvent(QPaintEvent* Event) {
  QFrame::paintEvent(Event);
  QPainter painter(this);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(contentsRect(), Qt::AlignLeft | Qt::AlignVCenter, DisplayedText());
}

}  // namespace quaystone
