#include "ui/elided_header_view.h"

#include <QHelpEvent>
#include <QStyleOptionHeader>
#include <QToolTip>
#include <algorithm>

namespace quaystone {

ElidedHeaderView::ElidedHeaderView(QWidget* owner) : QHeaderView(Qt::Horizontal, owner) {
  // Laid out as the header that a tree view makes for itself.
  setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setTextElideMode(Qt::ElideRight);
}

void ElidedHeaderView::initStyleOptionForIndex(QStyleOptionHeader* option, int logical_index) const {
  QHeaderView::initStyleOptionForIndex(option, logical_index);
  const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, option, this);
  int room = sectionSize(logical_index) - 2 * margin;
  if (option->sortIndicator != QStyleOptionHeader::None)
    room -= style()->pixelMetric(QStyle::PM_HeaderMarkSize, option, this) + margin;
  option->text = option->fontMetrics.elidedText(option->text, textElideMode(), std::max(room, 0));
}

bool ElidedHeaderView::viewportEvent(QEvent* event) {
  // The section under the mouse shows its whole caption, unless the model
  // gives a tool tip of its own.
  if (event->type() == QEvent::ToolTip && model() != nullptr) {
    auto* help = static_cast<QHelpEvent*>(event);
    const int section = logicalIndexAt(help->pos());
    if (section >= 0 && !model()->headerData(section, orientation(), Qt::ToolTipRole).isValid()) {
      QToolTip::showText(help->globalPos(), model()->headerData(section, orientation()).toString(), this);
      return true;
    }
  }
  return QHeaderView::viewportEvent(event);
}

}  // namespace quaystone
