/*
 * Paints three signs from plain shapes and wraps each painter function in an icon. The coordinates
 * fit the default canvas of 16 units that MakeVectorIcon assumes, so its engine can scale them to
 * the size asked for.
 */
#include "ui/tree_glyphs.h"

#include <QPainter>
#include <QPainterPath>

#include "ui/vector_icon_engine.h"

namespace quaystone {
namespace {

void PaintDisc(QPainter& painter, const QColor& fill, const QColor& rim) {
  // The pen straddles the outline: a circle from 1 to 15 with a rim of 1 covers 0.5 to 15.5 and
  // stays inside the canvas.
  painter.setPen(QPen(rim, 1.0));
  painter.setBrush(fill);
  painter.drawEllipse(QRectF(1.0, 1.0, 14.0, 14.0));
}

void PaintInformationSign(QPainter& painter) {
  PaintDisc(painter, QColor(0x1e, 0x6f, 0xd9), QColor(0x0f, 0x4c, 0xa3));
  // Without this the rim's pen would also outline the white shapes and make them thicker.
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  painter.drawEllipse(QRectF(7.0, 3.6, 2.0, 2.0));
  painter.drawRoundedRect(QRectF(7.0, 6.8, 2.0, 5.8), 0.6, 0.6);
}

void PaintNoEntrySign(QPainter& painter) {
  PaintDisc(painter, QColor(0xd9, 0x2b, 0x2b), QColor(0x9c, 0x14, 0x14));
  painter.setPen(Qt::NoPen);
  painter.setBrush(Qt::white);
  // Centred on the disc: 3.5 + 9 / 2 and 6.9 + 2.2 / 2 are both 8.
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

}  // namespace

QIcon NotFoundGlyph() { return MakeVectorIcon(PaintInformationSign); }
QIcon NotSupportedGlyph() { return MakeVectorIcon(PaintNoEntrySign); }
QIcon MissingGlyph() { return MakeVectorIcon(PaintWarningTriangle); }

}  // namespace quaystone
