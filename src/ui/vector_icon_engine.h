#pragma once

#include <QIcon>
#include <QPainter>
#include <functional>

namespace quaystone {

// Draws an image designed on a square canvas of `design_size` units.
using VectorPainting = std::function<void(QPainter&)>;

// An icon drawn as vectors at whatever size and screen density it is asked
// for, so that it stays sharp on high-density screens; disabled, it is the
// same drawing faded.
QIcon MakeVectorIcon(VectorPainting painting, int design_size = 16);

}  // namespace quaystone
