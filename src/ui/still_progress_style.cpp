/*
 * Swaps the style of a progress bar so that its contents are painted as a full bar behind a clip.
 * KeepProgressHighlightClear decides once, at the time of the call, whether the bar gets the new
 * style. From then on each repaint runs through drawControl, which asks DoneArea for the clip and
 * leaves the drawing itself to the base style.
 */
#include "ui/still_progress_style.h"

#include <QPainter>
#include <QProgressBar>
#include <QStyleFactory>
#include <QStyleOptionProgressBar>
#include <cmath>

#include "platform/theme_progress_glow.h"

namespace quaystone {
namespace {

// The style that draws the theme's highlight over a bar's filled part.
constexpr const char* kThemedStyle = "windowsvista";

}  // namespace

StillProgressStyle::StillProgressStyle(QStyle* base) : QProxyStyle(base) {}

// A bar without a range counts as full. With 0 to 200, a progress of 50 and a width of 101, the
// fraction is 0.25 and lround(25.25) gives 25 pixels. The subtraction is done in double, so
// extreme limits cannot overflow an int.
QRect DoneArea(const QStyleOptionProgressBar& bar) {
  const double range = static_cast<double>(bar.maximum) - bar.minimum;
  const double fraction = range > 0 ? (static_cast<double>(bar.progress) - bar.minimum) / range : 1.0;
  const QRect& whole = bar.rect;
  // Right-to-left layout and inverted appearance each turn the filling direction round, and both
  // together cancel out.
  const bool reverse = (bar.direction == Qt::LeftToRight) == bar.invertedAppearance;
  if (!(bar.state & QStyle::State_Horizontal)) {
    const int height = static_cast<int>(std::lround(fraction * whole.height()));
    // Upwards unless inverted.
    return bar.invertedAppearance ? QRect(whole.left(), whole.top(), whole.width(), height)
                                  : QRect(whole.left(), whole.bottom() + 1 - height, whole.width(), height);
  }
  const int width = static_cast<int>(std::lround(fraction * whole.width()));
  return reverse ? QRect(whole.right() + 1 - width, whole.top(), width, whole.height())
                 : QRect(whole.left(), whole.top(), width, whole.height());
}

void StillProgressStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                     const QWidget* widget) const {
  const auto* bar = qstyleoption_cast<const QStyleOptionProgressBar*>(option);
  // An empty, a full and a busy bar have no highlight to keep still.
  if (element != CE_ProgressBarContents || bar == nullptr || bar->maximum <= bar->minimum ||
      bar->progress <= bar->minimum || bar->progress >= bar->maximum) {
    QProxyStyle::drawControl(element, option, painter, widget);
    return;
  }
  QStyleOptionProgressBar full = *bar;
  full.progress = full.maximum;
  painter->save();
  // Intersecting keeps a clip that the caller has already set.
  painter->setClipRect(DoneArea(*bar), Qt::IntersectClip);
  QProxyStyle::drawControl(element, &full, painter, widget);
  painter->restore();
}

void KeepProgressHighlightClear(QProgressBar& bar) {
  if (bar.style()->name().compare(kThemedStyle, Qt::CaseInsensitive) != 0 || !ThemeProgressGlowIsOpaque())
    return;
  // The proxy owns its base, so it gets a fresh instance and not the bar's current style, which
  // other widgets may share. QWidget::setStyle takes no ownership, hence the bar as parent.
  auto* style = new StillProgressStyle(QStyleFactory::create(bar.style()->name()));
  style->setParent(&bar);
  bar.setStyle(style);
}

}  // namespace quaystone
