#pragma once

class QWidget;

namespace quaystone {

// Moves Window so that its frame is centred on Owner's frame, kept inside the
// available area of Owner's screen (a box taller than the owner still shows
// its title bar).
void CentreOnOwner(QWidget& window, const QWidget& owner);

}  // namespace quaystone
