#pragma once

#include <QHeaderView>

class QStyleOptionHeader;

namespace quaystone {

// A horizontal header whose captions are shortened with an ellipsis when the
// section is too narrow for them, instead of being cut at both edges (the
// style does not shorten a centred caption). The whole caption is the
// section's tool tip.
class ElidedHeaderView : public QHeaderView {
  Q_OBJECT

 public:
  explicit ElidedHeaderView(QWidget* owner);

 protected:
  void initStyleOptionForIndex(QStyleOptionHeader* option, int logical_index) const override;
  bool viewportEvent(QEvent* event) override;
};

}  // namespace quaystone
