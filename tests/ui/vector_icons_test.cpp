/*
 * Checks the icons the program draws, running the same two tests over one table of cases. Each
 * case pairs a name with a function that makes the icon. The first test asks for pixmaps at
 * several screen densities, and the second compares the strongest alpha of the normal and disabled
 * forms, both from a pixmap and through a painter.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <functional>
#include <string>

#include "ui/dx_images.h"
#include "ui/tree_glyphs.h"

namespace quaystone {
namespace {

struct IconCase {
  std::string name;
  // A function rather than a ready icon, because the table is built before main runs, when no
  // QApplication exists yet.
  std::function<QIcon()> make;
};
void PrintTo(const IconCase& icon, std::ostream* out) { *out << icon.name; }

std::string CaseName(const ::testing::TestParamInfo<IconCase>& test_case) { return test_case.param.name; }

const IconCase kIcons[] = {
    {"Install", [] { return GetMainImage(MainImage::Install); }},
    {"Folder", [] { return GetMainImage(MainImage::Folder); }},
    {"Stop", [] { return GetProgressImage(ProgressImage::Stop); }},
    {"Logo", [] { return GetLogoImage(); }},
    {"NotFoundGlyph", [] { return NotFoundGlyph(); }},
    {"NotSupportedGlyph", [] { return NotSupportedGlyph(); }},
    {"MissingGlyph", [] { return MissingGlyph(); }},
};

// The strongest alpha ignores transparent surroundings and soft edges, so it shows the opacity
// applied to the whole image.
int MaxAlpha(const QPixmap& pixmap) {
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  int result = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) result = qMax(result, qAlpha(image.pixel(x, y)));
  return result;
}

class VectorIconTest : public ::testing::TestWithParam<IconCase> {};

// A screen at twice the density gets a pixmap of twice the pixels, drawn at
// that resolution rather than enlarged from a small one.
TEST_P(VectorIconTest, DrawsPixmapsAtTheScreenDensity) {
  const QIcon icon = GetParam().make();
  for (const qreal ratio : {1.0, 1.5, 2.0}) {
    const QPixmap pixmap = icon.pixmap(QSize(16, 16), ratio);
    EXPECT_EQ(pixmap.size(), QSize(16, 16) * ratio) << "ratio " << ratio;
    EXPECT_DOUBLE_EQ(pixmap.devicePixelRatio(), ratio);
  }
}

// A disabled image is the normal one faded as a whole, by one opacity for
// every image.
TEST_P(VectorIconTest, FadesDisabledImagesAsAWhole) {
  const QIcon icon = GetParam().make();
  const int normal = MaxAlpha(icon.pixmap(QSize(32, 32), 1.0, QIcon::Normal));
  const int disabled = MaxAlpha(icon.pixmap(QSize(32, 32), 1.0, QIcon::Disabled));
  // The expected fade, 0.35 * 255 = 89.25, only holds if the normal image has a fully opaque
  // pixel.
  ASSERT_EQ(normal, 255);
  EXPECT_NEAR(disabled, 0.35 * 255, 2);

  QPixmap canvas(QSize(32, 32));
  // At ratio 2.0 the 32-pixel canvas is 16 units wide, so the rectangle below covers it exactly.
  canvas.setDevicePixelRatio(2.0);
  canvas.fill(Qt::transparent);
  {
    QPainter painter(&canvas);
    icon.paint(&painter, QRect(0, 0, 16, 16), Qt::AlignCenter, QIcon::Disabled);
  }
  EXPECT_NEAR(MaxAlpha(canvas), 0.35 * 255, 2) << "painted on a high-density canvas";
}

INSTANTIATE_TEST_SUITE_P(Images, VectorIconTest, ::testing::ValuesIn(kIcons), CaseName);

}  // namespace
}  // namespace quaystone
