#include "ui/tree_glyphs.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace quaystone {
namespace {

using GlyphPainter = std::function<void(QPainter&)>;

// Paints a glyph designed on a 16 by 16 grid at whatever size is asked for.
class VectorGlyphEngine : public QIconEngine {
 public:
  explicit VectorGlyphEngine(GlyphPainter paint_glyph) : paint_glyph_(std::move(paint_glyph)) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(rect.width(), rect.height());
    painter->translate(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0);
    painter->scale(side / 16.0, side / 16.0);
    if (mode == QIcon::Disabled) painter->setOpacity(0.45);
    paint_glyph_(*painter);
    painter->restore();
  }

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint(&painter, QRect(QPoint(0, 0), size), mode, state);
    return pixmap;
  }

  QIconEngine* clone() const override { return new VectorGlyphEngine(paint_glyph_); }

 private:
  GlyphPainter paint_glyph_;
};

void PaintDisc(QPainter& painter, const QColor& fill, const QColor& rim) {
  painter.setPen(QPen(rim, 1.0));
  painter.setBrush(fill);
  painter.drawEllipse(QRectF(1.0, 1.0, 14.0, 14.0));
}

void PaintInformationSign(QPainter& painter) {
  PaintDisc(painter, QColor(0x1e, 0x6f, 0xd9), QColor(0x0f, 0x4c, 0xa3));
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRectF(7.0, 3.6, 2.0, 2.0));
  painter.drawRoundedRect(QRectF(7.0, 6.8, 2.0, 5.8), 0.6, 0.6);
}

void PaintNoEntrySign(QPainter& painter) {
  PaintDisc(painter, QColor(0xd9, 0x2b, 0x2b), QColor(0x9c, 0x14, 0x14));
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawRoundedRect(QRectF(3.5, 6.9, 9.0, 2.2), 0.6, 0.6);
}

void PaintWarningTriangle(QPainter& painter) {
  QPainterPath triangle;
  triangle.moveTo(8.0, 1.2);
  triangle.lineTo(15.2, 14.6);
  triangle.lineTo(0.8, 14.6);
  triangle.closeSubpath();
  QPen rim(QColor(0xa8, 0x74, 0x00), 1.0);
  rim.setJoinStyle(Qt::RoundJoin);
  painter.setPen(rim);
  painter.setBrush(QColor(0xff, 0xc8, 0x1e));
  painter.drawPath(triangle);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(0x20, 0x20, 0x20));
  painter.drawRoundedRect(QRectF(7.1, 5.0, 1.8, 5.2), 0.6, 0.6);
  painter.drawEllipse(QRectF(7.05, 11.2, 1.9, 1.9));
}

QIcon MakeGlyph(GlyphPainter paint_glyph) { return QIcon(new VectorGlyphEngine(std::move(paint_glyph))); }

}  // namespace

QIcon NotFoundGlyph() { return MakeGlyph(PaintInformationSign); }
QIcon NotSupportedGlyph() { return MakeGlyph(PaintNoEntrySign); }
QIcon MissingGlyph() { return MakeGlyph(PaintWarningTriangle); }

}  // namespace quaystone
