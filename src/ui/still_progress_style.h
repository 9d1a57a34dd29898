#pragma once

#include <QProxyStyle>

class QProgressBar;
class QStyleOptionProgressBar;

namespace quaystone {

// A style that draws a progress bar's filled part as its base style draws a
// full bar, cut to the part done: the base style then starts no moving
// highlight across it. For the system's style where the theme would draw that
// highlight as an opaque block.
class StillProgressStyle : public QProxyStyle {
 public:
  // Takes ownership of base.
  explicit StillProgressStyle(QStyle* base);

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override;
};

// The part of the bar's contents that its value fills.
QRect DoneArea(const QStyleOptionProgressBar& bar);

// Gives bar a StillProgressStyle (over the style it has) where the system's
// theme would show the highlight as an opaque block; elsewhere the bar keeps
// its style and its look.
void KeepProgressHighlightClear(QProgressBar& bar);

}  // namespace quaystone
