/*
 * Renders progress bars to images and judges them by their pixels. The fill test takes an empty, a
 * full and a partly filled picture of one bar and compares where they differ, so it needs no
 * knowledge of the style's colours or margins. The highlight test samples a running bar again and
 * again and searches each picture with FirstDarkColumn. That search is itself tested on small
 * painted images, because the highlight test can be no better than it.
 */
#include "ui/still_progress_style.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QProgressBar>
#include <QStyleFactory>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>

#include "ui/dark_column.h"

namespace quaystone {
namespace {

constexpr QSize kBarSize(200, 24);

// Renders bar (not shown) as it would paint on the screen.
QImage Picture(QProgressBar& bar) { return bar.grab().toImage().convertToFormat(QImage::Format_RGB32); }

// The first and last column (or row) in which two pictures of one size
// differ, if any.
std::optional<std::pair<int, int>> ChangedSpan(const QImage& one, const QImage& other,
                                               Qt::Orientation along) {
  // The scan goes line by line along the bar: a line is a column for a horizontal bar and a row
  // for a vertical one, and length is the number of pixels across it.
  const bool columns = along == Qt::Horizontal;
  const int lines = columns ? one.width() : one.height();
  const int length = columns ? one.height() : one.width();
  std::optional<std::pair<int, int>> span;
  for (int line = 0; line < lines; ++line) {
    bool changed = false;
    for (int at = 0; at < length && !changed; ++at) {
      const QPoint point = columns ? QPoint(line, at) : QPoint(at, line);
      changed = one.pixel(point) != other.pixel(point);
    }
    if (!changed) continue;
    if (!span) span = std::pair(line, line);
    span->second = line;
  }
  return span;
}

struct BarCase {
  std::string name;
  int value;
  int maximum;
  Qt::Orientation orientation = Qt::Horizontal;
  bool inverted = false;
  Qt::LayoutDirection direction = Qt::LeftToRight;
};
// GoogleTest finds this overload by the argument's type and prints the case's name in messages
// instead of its raw bytes.
void PrintTo(const BarCase& bar, std::ostream* out) { *out << bar.name; }
// The name becomes part of the test's name, so it has to be unique within the suite and made of
// letters, digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<BarCase>& test_case) { return test_case.param.name; }

class StillProgressStyleTest : public ::testing::TestWithParam<BarCase> {};

// Over a style that draws no highlight, the filled part is the part done, at
// the end where the bar starts, and the rest is the empty bar's.
TEST_P(StillProgressStyleTest, FillsThePartDoneFromTheBarsStart) {
  const BarCase& bar_case = GetParam();
  QProgressBar bar;
  QStyle* fusion = QStyleFactory::create("Fusion");
  ASSERT_NE(fusion, nullptr);
  const auto style = std::make_unique<StillProgressStyle>(fusion);
  // The bar does not take ownership of a style set on it; the unique_ptr keeps it.
  bar.setStyle(style.get());
  bar.setOrientation(bar_case.orientation);
  bar.setInvertedAppearance(bar_case.inverted);
  bar.setLayoutDirection(bar_case.direction);
  // A percentage text would differ between the pictures too and be measured as part of the fill.
  bar.setTextVisible(false);
  bar.resize(bar_case.orientation == Qt::Horizontal ? kBarSize : kBarSize.transposed());
  bar.setRange(0, bar_case.maximum);
  bar.setValue(0);
  const QImage empty = Picture(bar);
  bar.setValue(bar_case.maximum);
  const QImage full = Picture(bar);
  bar.setValue(bar_case.value);
  const QImage part = Picture(bar);

  // The difference between empty and full gives the length that the fill can cover, leaving out
  // the frame, which is the same in both.
  const auto whole = ChangedSpan(empty, full, bar_case.orientation);
  ASSERT_TRUE(whole);
  const auto done = ChangedSpan(empty, part, bar_case.orientation);
  ASSERT_TRUE(done);
  // Rows count downwards: a vertical bar grows up unless inverted.
  const bool from_start = bar_case.orientation == Qt::Horizontal
                              ? (bar_case.direction == Qt::LeftToRight) != bar_case.inverted
                              : bar_case.inverted;
  const int whole_length = whole->second - whole->first + 1;
  // Integer division rounds down: a length of 196 at 1 of 4 expects 49. The tolerance of 3 absorbs
  // rounding and the edge of the fill.
  const int expected = whole_length * bar_case.value / bar_case.maximum;
  EXPECT_NEAR(done->second - done->first + 1, expected, 3);
  // For a horizontal bar, right-to-left and inverted cancel each other: QuarterRightToLeftInverted
  // starts at the left again, so its first changed column is compared.
  if (from_start) {
    EXPECT_NEAR(done->first, whole->first, 2);
  } else {
    EXPECT_NEAR(done->second, whole->second, 2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Bars, StillProgressStyleTest,
    ::testing::Values(BarCase{"QuarterLeftToRight", 1, 4}, BarCase{"HalfLeftToRight", 5, 10},
                      BarCase{"ThreeQuartersLeftToRight", 3, 4},
                      BarCase{"QuarterInverted", 1, 4, Qt::Horizontal, true},
                      BarCase{"QuarterRightToLeft", 1, 4, Qt::Horizontal, false, Qt::RightToLeft},
                      BarCase{"QuarterRightToLeftInverted", 1, 4, Qt::Horizontal, true, Qt::RightToLeft},
                      BarCase{"QuarterUpwards", 1, 4, Qt::Vertical},
                      BarCase{"QuarterDownwards", 1, 4, Qt::Vertical, true}),
    CaseName);

// With the system's own style, on a theme whose moving highlight would be an
// opaque block (Wine's), the running bar's pictures never show that block
// while the highlight moves across it (about a second and a half).
TEST(StillProgressStyle, TheRunningBarNeverShowsABlackBlock) {
  if (!QStyleFactory::keys().contains("windowsvista", Qt::CaseInsensitive))
    GTEST_SKIP() << "only Windows' own style draws the theme's highlight";
  // Declared before the bar, so that it is destroyed after the widget that uses it.
  const std::unique_ptr<QStyle> system_style(QStyleFactory::create("windowsvista"));
  QProgressBar bar;
  bar.setStyle(system_style.get());
  bar.resize(kBarSize.width() * 2, kBarSize.height());
  bar.setTextVisible(false);
  bar.setRange(0, 4);
  bar.setValue(3);
  KeepProgressHighlightClear(bar);
  // Three pixels are cut off on each side to keep the bar's border out of the search.
  const QRect inside = QRect(QPoint(0, 0), bar.size()).adjusted(3, 3, -3, -3);
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 1500) {
    const std::optional<int> column = FirstDarkColumn(Picture(bar), inside);
    ASSERT_FALSE(column) << "black at x = " << *column << " after " << clock.elapsed() << " ms";
    // Waiting in the event loop lets the animation's timers run; a plain sleep would picture the
    // same moment over and over.
    QTest::qWait(20);
  }
}

// paint changes a light picture of 20 by 10 pixels; column is the x to be found, or nothing when
// no column counts as dark.
struct ColumnCase {
  std::string name;
  std::function<void(QImage&)> paint;
  std::optional<int> column;
};
void PrintTo(const ColumnCase& column, std::ostream* out) { *out << column.name; }
std::string ColumnCaseName(const ::testing::TestParamInfo<ColumnCase>& test_case) {
  return test_case.param.name;
}

class DarkColumnTest : public ::testing::TestWithParam<ColumnCase> {};

void PaintColumn(QImage& image, int x, QRgb colour) {
  for (int y = 0; y < image.height(); ++y) image.setPixel(x, y, colour);
}

TEST_P(DarkColumnTest, FindsTheFirstColumnDarkFromTopToBottom) {
  QImage image(20, 10, QImage::Format_RGB32);
  image.fill(QColor(240, 240, 240));
  GetParam().paint(image);
  // The area leaves out the picture's first column and last row.
  EXPECT_EQ(FirstDarkColumn(image, QRect(1, 0, 19, 9)), GetParam().column);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, DarkColumnTest,
    ::testing::Values(ColumnCase{"LightPicture", [](QImage&) {}, std::nullopt},
                      ColumnCase{"BlackColumn", [](QImage& image) { PaintColumn(image, 7, qRgb(0, 0, 0)); },
                                 7},
                      ColumnCase{"TheFirstOfTwo",
                                 [](QImage& image) {
                                   // The right one is painted first, so 5 must come from the
                                   // search order and not the painting order. Its dark grey also
                                   // shows that a column need not be pure black.
                                   PaintColumn(image, 12, qRgb(0, 0, 0));
                                   PaintColumn(image, 5, qRgb(30, 30, 30));
                                 },
                                 5},
                      ColumnCase{"ColumnWithOneLightPixel",
                                 [](QImage& image) {
                                   PaintColumn(image, 7, qRgb(0, 0, 0));
                                   // Row 4 lies inside the area, so one light pixel is enough to
                                   // rule the column out.
                                   image.setPixel(7, 4, qRgb(200, 200, 200));
                                 },
                                 std::nullopt},
                      ColumnCase{"LightOnlyBelowTheArea",
                                 [](QImage& image) {
                                   PaintColumn(image, 7, qRgb(0, 0, 0));
                                   // The area covers rows 0 to 8, so a light pixel in row 9 does
                                   // not count and column 7 is still found.
                                   image.setPixel(7, 9, qRgb(200, 200, 200));
                                 },
                                 7},
                      ColumnCase{"DarkBlueIsNotBlack",
                                 [](QImage& image) { PaintColumn(image, 7, qRgb(0, 0, 120)); }, std::nullopt},
                      ColumnCase{"OutsideTheArea",
                                 [](QImage& image) { PaintColumn(image, 0, qRgb(0, 0, 0)); }, std::nullopt}),
    ColumnCaseName);

}  // namespace
}  // namespace quaystone
