#pragma once

#include <QSpinBox>

namespace quaystone {

// A spin box at least as wide as its longest text (the special value's, the
// lowest's or the highest's, with prefix and suffix) needs in its own font and
// style: Qt's own size hint leaves too little room with some styles (Windows'
// under Wine clips "Automatic" by a letter).
class TextSizedSpinBox : public QSpinBox {
  Q_OBJECT

 public:
  using QSpinBox::QSpinBox;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  // The width that shows the longest text whole.
  int WidthForLongestText() const;
};

}  // namespace quaystone
