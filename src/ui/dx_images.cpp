/*
 * Builds the program's icons from drawing routines instead of image files. Each Paint routine
 * draws in design units, 16 by 16 for the small images and 64 by 64 for the logo, and MakeIcon
 * wraps it in a VectorIconEngine. When Qt asks the icon for a size, the engine scales the painter
 * and runs the routine again. The routines set their own pens and brushes and draw from back to
 * front, so the order of their calls decides what covers what.
 */
#include "ui/dx_images.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <utility>

namespace quaystone {
namespace {

using PaintRoutine = std::function<void(QPainter&)>;

// Paints a routine designed on a square canvas of DesignSize units into any
// rectangle.
class VectorIconEngine : public QIconEngine {
 public:
  VectorIconEngine(PaintRoutine Routine, int DesignSize)
      : routine_(std::move(Routine)), design_size_(DesignSize) {}

  void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode, QIcon::State) override {
    Painter->save();
    Painter->setRenderHint(QPainter::Antialiasing);
    const int side = qMin(Rect.width(), Rect.height());
    // Centres the largest square that fits: in a 32 by 24 rectangle side is 24, so the drawing
    // starts 4 units in from the left and 0 from the top.
    Painter->translate(Rect.x() + (Rect.width() - side) / 2.0, Rect.y() + (Rect.height() - side) / 2.0);
    // The division is done in double because 24 / 16 must give 1.5, not 1.
    Painter->scale(side / double(design_size_), side / double(design_size_));
    if (Mode == QIcon::Disabled) Painter->setOpacity(0.35);
    routine_(*Painter);
    // Undoes the scale, the opacity and whatever pen and brush the routine left set.
    Painter->restore();
  }

  QPixmap pixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override {
    return scaledPixmap(Size, Mode, State, 1.0);
  }

  // A 16 by 16 request at scale 2 is painted on 32 by 32 pixels and then marked with ratio 2, so
  // it still covers 16 by 16 units on screen.
  QPixmap scaledPixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State, qreal Scale) override {
    QPixmap result(Size * Scale);
    // A new pixmap holds undefined pixels, which would show around the drawing.
    result.fill(Qt::transparent);
    {
      // The block ends the painter before the pixmap is changed and returned.
      QPainter painter(&result);
      paint(&painter, QRect(QPoint(0, 0), result.size()), Mode, State);
    }
    result.setDevicePixelRatio(Scale);
    return result;
  }

  QSize actualSize(const QSize& Size, QIcon::Mode, QIcon::State) override {
    const int side = qMin(Size.width(), Size.height());
    return QSize(side, side);
  }

  // The caller owns the copy, which has its own routine_.
  QIconEngine* clone() const override { return new VectorIconEngine(routine_, design_size_); }

 private:
  PaintRoutine routine_;
  int design_size_;
};

// QIcon takes ownership of the engine, so nothing here deletes it.
QIcon MakeIcon(PaintRoutine Routine, int DesignSize = 16) {
  return QIcon(new VectorIconEngine(std::move(Routine), DesignSize));
}

QPen Outline(const QColor& Color, double Width = 1.0) {
  QPen pen(Color, Width);
  pen.setJoinStyle(Qt::RoundJoin);
  pen.setCapStyle(Qt::RoundCap);
  return pen;
}

// A sheet of paper with a folded corner, the base of the two profile images.
void PaintDocument(QPainter& P) {
  QPainterPath sheet;
  // Edges on half units fill whole pixels at 16 by 16: a pen of width 1 centred on 1.5 covers 1 to
  // 2.
  sheet.moveTo(3.5, 1.5);
  sheet.lineTo(9.5, 1.5);
  sheet.lineTo(12.5, 4.5);
  sheet.lineTo(12.5, 14.5);
  sheet.lineTo(3.5, 14.5);
  sheet.closeSubpath();
  P.setPen(Outline(QColor(0x60, 0x6b, 0x78)));
  P.setBrush(Qt::white);
  P.drawPath(sheet);
  P.drawPolyline(QPolygonF({QPointF(9.5, 1.5), QPointF(9.5, 4.5), QPointF(12.5, 4.5)}));
  P.setPen(Outline(QColor(0xa8, 0xb2, 0xbd)));
  for (double y : {7.0, 9.0, 11.0}) P.drawLine(QPointF(5.5, y), QPointF(10.5, y));
}

void PaintInstall(QPainter& P) {
  // A tray with a green arrow coming down into it.
  P.setPen(Outline(QColor(0x4a, 0x55, 0x63)));
  P.setBrush(QColor(0xdd, 0xe3, 0xea));
  P.drawRoundedRect(QRectF(1.5, 10.5, 13, 4), 1, 1);
  QPainterPath arrow;
  arrow.moveTo(6, 1.5);
  arrow.lineTo(10, 1.5);
  arrow.lineTo(10, 6.5);
  arrow.lineTo(13, 6.5);
  arrow.lineTo(8, 11.5);
  arrow.lineTo(3, 6.5);
  arrow.lineTo(6, 6.5);
  arrow.closeSubpath();
  // Drawn after the tray because its tip at y 11.5 reaches past the tray's top edge at 10.5.
  P.setPen(Outline(QColor(0x1e, 0x7b, 0x34)));
  P.setBrush(QColor(0x3c, 0xb3, 0x5a));
  P.drawPath(arrow);
}

void PaintUninstall(QPainter& P) {
  // A tray with a red cross above it.
  P.setPen(Outline(QColor(0x4a, 0x55, 0x63)));
  P.setBrush(QColor(0xdd, 0xe3, 0xea));
  P.drawRoundedRect(QRectF(1.5, 10.5, 13, 4), 1, 1);
  // With half the pen's 2.4 width added, the cross ends at 9.4 and stays clear of the tray's
  // outline, which begins at 10.
  P.setPen(Outline(QColor(0xc6, 0x28, 0x28), 2.4));
  P.drawLine(QPointF(4.5, 1.8), QPointF(11.5, 8.2));
  P.drawLine(QPointF(11.5, 1.8), QPointF(4.5, 8.2));
}

void PaintExit(QPainter& P) {
  // An open door frame with an arrow leaving to the right.
  P.setPen(Outline(QColor(0x4a, 0x55, 0x63)));
  P.setBrush(QColor(0xf1, 0xe4, 0xc8));
  P.drawRect(QRectF(1.5, 1.5, 7, 13));
  P.setBrush(QColor(0xb0, 0x7a, 0x3c));
  P.drawPolygon(QPolygonF({QPointF(1.5, 1.5), QPointF(5.5, 3), QPointF(5.5, 15), QPointF(1.5, 14.5)}));
  QPainterPath arrow;
  arrow.moveTo(7, 6.5);
  arrow.lineTo(11, 6.5);
  arrow.lineTo(11, 4);
  arrow.lineTo(15, 8);
  arrow.lineTo(11, 12);
  arrow.lineTo(11, 9.5);
  arrow.lineTo(7, 9.5);
  arrow.closeSubpath();
  P.setPen(Outline(QColor(0x1c, 0x5f, 0xa8)));
  P.setBrush(QColor(0x3d, 0x8b, 0xe0));
  P.drawPath(arrow);
}

void PaintFolder(QPainter& P) {
  QPainterPath back;
  back.moveTo(1.5, 3.5);
  back.lineTo(6, 3.5);
  back.lineTo(7.5, 5);
  back.lineTo(14.5, 5);
  back.lineTo(14.5, 13.5);
  back.lineTo(1.5, 13.5);
  back.closeSubpath();
  P.setPen(Outline(QColor(0xb0, 0x80, 0x10)));
  P.setBrush(QColor(0xf0, 0xc0, 0x40));
  P.drawPath(back);
  P.setBrush(QColor(0xff, 0xd8, 0x68));
  P.drawPolygon(QPolygonF({QPointF(1.5, 13.5), QPointF(3.5, 7), QPointF(15.5, 7), QPointF(14.5, 13.5)}));
}

void PaintProfileExport(QPainter& P) {
  PaintDocument(P);
  QPainterPath arrow;
  arrow.moveTo(8, 10);
  arrow.lineTo(11, 10);
  arrow.lineTo(11, 8);
  arrow.lineTo(15, 11.5);
  arrow.lineTo(11, 15);
  arrow.lineTo(11, 13);
  arrow.lineTo(8, 13);
  arrow.closeSubpath();
  P.setPen(Outline(QColor(0x1e, 0x7b, 0x34)));
  P.setBrush(QColor(0x3c, 0xb3, 0x5a));
  P.drawPath(arrow);
}

void PaintProfileDelete(QPainter& P) {
  PaintDocument(P);
  P.setPen(Outline(QColor(0xc6, 0x28, 0x28), 2.2));
  P.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
  P.drawLine(QPointF(14.5, 9.5), QPointF(9.5, 14.5));
}

void PaintSearchNewPackages(QPainter& P) {
  // A package box behind a magnifying glass.
  P.setPen(Outline(QColor(0x8a, 0x5a, 0x20)));
  P.setBrush(QColor(0xd9, 0xa5, 0x5b));
  P.drawRect(QRectF(1.5, 1.5, 8, 7));
  P.drawLine(QPointF(5.5, 1.5), QPointF(5.5, 4.5));
  P.setPen(Outline(QColor(0x3a, 0x44, 0x50), 2.4));
  // The handle starts just outside the rim, which crosses the diagonal at about 9 + 3.8 * 0.707 =
  // 11.7.
  P.drawLine(QPointF(11.8, 11.8), QPointF(14.6, 14.6));
  P.setPen(Outline(QColor(0x3a, 0x44, 0x50), 1.4));
  // The alpha of 0xd0 lets the box show faintly through the lens.
  P.setBrush(QColor(0xcf, 0xe8, 0xff, 0xd0));
  P.drawEllipse(QPointF(9, 9), 3.8, 3.8);
}

void PaintStop(QPainter& P) {
  // A red octagon with a white bar.
  QPolygonF octagon;
  // a and b add up to 16, which keeps the octagon symmetrical; each corner is cut by 4.6 - 1.5 =
  // 3.1 units.
  const double a = 4.6, b = 11.4;
  octagon << QPointF(a, 1.5) << QPointF(b, 1.5) << QPointF(14.5, a) << QPointF(14.5, b) << QPointF(b, 14.5)
          << QPointF(a, 14.5) << QPointF(1.5, b) << QPointF(1.5, a);
  P.setPen(Outline(QColor(0x9c, 0x1c, 0x1c)));
  P.setBrush(QColor(0xd9, 0x3a, 0x3a));
  P.drawPolygon(octagon);
  P.setPen(Qt::NoPen);
  P.setBrush(Qt::white);
  P.drawRect(QRectF(4.5, 6.8, 7, 2.4));
}

void PaintClose(QPainter& P) {
  // A green circle with a white tick.
  P.setPen(Outline(QColor(0x1e, 0x7b, 0x34)));
  P.setBrush(QColor(0x3c, 0xb3, 0x5a));
  P.drawEllipse(QPointF(8, 8), 6.5, 6.5);
  P.setPen(Outline(Qt::white, 2.0));
  P.drawPolyline(QPolygonF({QPointF(4.8, 8.3), QPointF(7.1, 10.6), QPointF(11.3, 5.8)}));
}

void PaintLogo(QPainter& P) {
  // Three dressed stones stacked as a quay wall over blue water.
  P.setPen(Qt::NoPen);
  QLinearGradient sky(0, 0, 0, 64);
  sky.setColorAt(0, QColor(0x2f, 0x6f, 0xc4));
  sky.setColorAt(1, QColor(0x1a, 0x3f, 0x7a));
  P.setBrush(sky);
  P.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
  P.setBrush(QColor(0x7f, 0xc4, 0xf0));
  QPainterPath water;
  water.moveTo(2, 48);
  water.cubicTo(14, 44, 22, 52, 34, 48);
  water.cubicTo(44, 45, 52, 51, 62, 47);
  water.lineTo(62, 50);
  // The two arcs have radius 12, like the background's corners, so the water does not spill past
  // them. This one turns clockwise from (62, 50) to (50, 62); the next goes from (14, 62) to (2,
  // 50).
  water.arcTo(QRectF(38, 38, 24, 24), 0, -90);
  water.lineTo(14, 62);
  water.arcTo(QRectF(2, 38, 24, 24), -90, -90);
  water.closeSubpath();
  P.drawPath(water);
  const QColor stone(0xe9, 0xe4, 0xd8);
  const QPen joint(QColor(0x9a, 0x92, 0x80), 1.5);
  P.setPen(joint);
  P.setBrush(stone);
  // Each row is 11 high and starts 12 above the one below, which leaves a gap of one unit.
  P.drawRoundedRect(QRectF(12, 34, 18, 11), 2, 2);
  P.drawRoundedRect(QRectF(32, 34, 20, 11), 2, 2);
  P.drawRoundedRect(QRectF(17, 22, 24, 11), 2, 2);
  P.drawRoundedRect(QRectF(23, 10, 14, 11), 2, 2);
}

}  // namespace

QIcon GetMainImage(MainImage Image) {
  switch (Image) {
    case MainImage::Install:
      return MakeIcon(PaintInstall);
    case MainImage::Uninstall:
      return MakeIcon(PaintUninstall);
    case MainImage::Exit:
      return MakeIcon(PaintExit);
    case MainImage::Folder:
      return MakeIcon(PaintFolder);
    case MainImage::ProfileExport:
      return MakeIcon(PaintProfileExport);
    case MainImage::ProfileDelete:
      return MakeIcon(PaintProfileDelete);
    case MainImage::SearchNewPackages:
      return MakeIcon(PaintSearchNewPackages);
  }
  // Reached only by a value outside the enumeration; leaving out a default case lets compilers
  // warn about an enumerator without an image.
  return {};
}

QIcon GetProgressImage(ProgressImage Image) {
  return MakeIcon(Image == ProgressImage::Stop ? PaintStop : PaintClose);
}

QIcon GetLogoImage() { return MakeIcon(PaintLogo, 64); }

}  // namespace quaystone
