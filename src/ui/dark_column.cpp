#include "ui/dark_column.h"

#include <QColor>

namespace quaystone {
namespace {

// Antialiased dark text and a shaded frame stay above this in some channel.
constexpr int kDarkest = 40;

bool IsDark(QRgb pixel) {
  return qRed(pixel) < kDarkest && qGreen(pixel) < kDarkest && qBlue(pixel) < kDarkest;
}

}  // namespace

std::optional<int> FirstDarkColumn(const QImage& image, const QRect& area) {
  const QRect inside = area.intersected(image.rect());
  if (inside.isEmpty()) return std::nullopt;
  const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
  for (int x = inside.left(); x <= inside.right(); ++x) {
    bool dark = true;
    for (int y = inside.top(); y <= inside.bottom() && dark; ++y) dark = IsDark(pixels.pixel(x, y));
    if (dark) return x;
  }
  return std::nullopt;
}

}  // namespace quaystone
