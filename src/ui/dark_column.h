#pragma once

#include <QImage>
#include <QRect>
#include <optional>

namespace quaystone {

// The first column of area in image that is near-black from its top to its
// bottom, if any: what a block that a style failed to draw leaves in a bar,
// where text never covers a whole column.
std::optional<int> FirstDarkColumn(const QImage& image, const QRect& area);

}  // namespace quaystone
