#include "ui/vector_icon_engine.h"

#include <QIconEngine>
#include <QPixmap>
#include <utility>

namespace quaystone {
namespace {

constexpr qreal kDisabledOpacity = 0.35;

// Paints a drawing designed on a square canvas into any rectangle, centred.
class VectorIconEngine : public QIconEngine {
 public:
  VectorIconEngine(VectorPainting painting, int design_size)
      : painting_(std::move(painting)), design_size_(design_size) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    if (mode != QIcon::Disabled) {
      PaintDrawing(*painter, rect);
      return;
    }
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QPixmap faded = scaledPixmap(rect.size() * ratio, mode, state, ratio);
    painter->drawPixmap(rect.topLeft(), faded);
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return scaledPixmap(size, mode, state, 1.0);
  }

  // QIcon asks for the size in device pixels already (size times scale), so
  // the drawing fills exactly that many pixels.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
    QPixmap result(size);
    result.fill(Qt::transparent);
    {
      QPainter painter(&result);
      if (mode == QIcon::Disabled) {
        // Faded as a whole: shapes drawn one by one at a lower opacity would
        // show through each other.
        painter.setOpacity(kDisabledOpacity);
        painter.drawPixmap(0, 0, scaledPixmap(size, QIcon::Normal, state, 1.0));
      } else {
        PaintDrawing(painter, QRect(QPoint(0, 0), size));
      }
    }
    result.setDevicePixelRatio(scale);
    return result;
  }

  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = qMin(size.width(), size.height());
    return QSize(side, side);
  }

  QIconEngine* clone() const override { return new VectorIconEngine(painting_, design_size_); }

 private:
  void PaintDrawing(QPainter& painter, const QRect& rect) const {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(rect.width(), rect.height());
    painter.translate(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0);
    painter.scale(side / design_size_, side / design_size_);
    painting_(painter);
    painter.restore();
  }

  VectorPainting painting_;
  int design_size_;
};

}  // namespace

QIcon MakeVectorIcon(VectorPainting painting, int design_size) {
  return QIcon(new VectorIconEngine(std::move(painting), design_size));
}

}  // namespace quaystone
