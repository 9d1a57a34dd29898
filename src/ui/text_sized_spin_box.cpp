#include "ui/text_sized_spin_box.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <algorithm>

namespace quaystone {
namespace {

// A line edit's own room beside its text: Qt's margin on either side and the
// cursor's width.
constexpr int kLineEditTextMargin = 2;
constexpr int kCursorWidth = 1;

}  // namespace

int TextSizedSpinBox::WidthForLongestText() const {
  const QFontMetrics metrics(font());
  int widest = metrics.horizontalAdvance(specialValueText());
  for (const int value : {minimum(), maximum()})
    widest = std::max(widest, metrics.horizontalAdvance(prefix() + textFromValue(value) + suffix()));
  // What the style takes beside the edit field (frame, arrows), measured on
  // a box of Qt's own size.
  QStyleOptionSpinBox option;
  option.initFrom(this);
  option.frame = hasFrame();
  option.buttonSymbols = buttonSymbols();
  option.subControls =
      QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
  option.rect = QRect(QPoint(0, 0), QSpinBox::sizeHint());
  const QRect field = style()->subControlRect(QStyle::CC_SpinBox, &option, QStyle::SC_SpinBoxEditField, this);
  const QMargins edit_margins = lineEdit()->textMargins() + lineEdit()->contentsMargins();
  return widest + 2 * kLineEditTextMargin + kCursorWidth + edit_margins.left() + edit_margins.right() +
         (option.rect.width() - field.width());
}

QSize TextSizedSpinBox::sizeHint() const {
  QSize size = QSpinBox::sizeHint();
  size.setWidth(std::max(size.width(), WidthForLongestText()));
  return size;
}

QSize TextSizedSpinBox::minimumSizeHint() const {
  QSize size = QSpinBox::minimumSizeHint();
  size.setWidth(std::max(size.width(), WidthForLongestText()));
  return size;
}

}  // namespace quaystone
