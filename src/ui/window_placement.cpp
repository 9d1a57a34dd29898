#include "ui/window_placement.h"

#include <QScreen>
#include <QWidget>

namespace quaystone {

void CentreOnOwner(QWidget& window, const QWidget& owner) {
  QRect frame = window.frameGeometry();
  frame.moveCenter(owner.frameGeometry().center());
  if (const QScreen* screen = owner.screen()) {
    const QRect area = screen->availableGeometry();
    // The right and bottom edges first, so that the title bar wins when the
    // box is larger than the screen.
    if (frame.right() > area.right()) frame.moveRight(area.right());
    if (frame.bottom() > area.bottom()) frame.moveBottom(area.bottom());
    if (frame.left() < area.left()) frame.moveLeft(area.left());
    if (frame.top() < area.top()) frame.moveTop(area.top());
  }
  window.move(frame.topLeft());
}

}  // namespace quaystone
