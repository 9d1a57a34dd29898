/*
 * Holds the check-box and glyph items of the tree's cells and turns tool tip events over the tree
 * into hints. eventFilter passes the mouse position to HintStyleControllerShowHintEx, which asks
 * the tree for the text and sets the hint fonts; HintMarkup then builds the rich text with those
 * fonts, so it must run after. Until SetTreeList names a tree, each request is refused.
 */
#include "ui/dx_resource_module.h"

#include <QApplication>
#include <QBuffer>
#include <QHelpEvent>
#include <QToolTip>
#include <QTreeWidget>

#include "ui/dx_form.h"
#include "ui/dx_quantum_tree_list.h"
#include "ui/tree_glyphs.h"

namespace quaystone {
namespace {

CheckBoxCell ReadOnlyGlyphItem(QIcon glyph) { return CheckBoxCell{true, std::move(glyph)}; }

QString FontStyle(const QFont& font) {
  // A font sized in pixels reports a point size of -1: one set to 11 pixels gives "11px", one of 9
  // points "9pt".
  QString size = font.pointSizeF() > 0 ? QString::number(font.pointSizeF()) + "pt"
                                       : QString::number(font.pixelSize()) + "px";
  return QString("font-family:'%1'; font-size:%2; font-weight:%3; white-space:nowrap")
      .arg(font.family(), size, font.bold() ? "bold" : "normal");
}

QString PngDataUrl(const QPixmap& pixmap) {
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  pixmap.save(&buffer, "PNG");
  return "data:image/png;base64," + QString::fromLatin1(png.toBase64());
}

}  // namespace

TDxResourceModule::TDxResourceModule()
    : CheckBoxItem{false, QIcon()},
      NotFoundItem(ReadOnlyGlyphItem(NotFoundGlyph())),
      NotSupportedItem(ReadOnlyGlyphItem(NotSupportedGlyph())),
      MissingItem(ReadOnlyGlyphItem(MissingGlyph())) {
  DataModuleCreate();
}

void TDxResourceModule::DataModuleCreate() {
  FTreeList = nullptr;
  hint_text_font_ = MakeSansSerifFont({"Tahoma"});
  hint_text_font_.setPixelSize(11);
  hint_caption_font_ = hint_text_font_;
}

void TDxResourceModule::HintStyleControllerShowHintEx(QString& Caption, QString& HintStr, bool& CanShow,
                                                      const HintRequest& HintInfo) {
  // Refusing first makes each early return below a refusal, with Caption and HintStr left as they
  // came.
  CanShow = false;
  if (FTreeList == nullptr || FTreeList->TreeList() == nullptr) return;
  QTreeWidget* control = FTreeList->TreeList();
  if (HintInfo.hint_control != control && HintInfo.hint_control != control->viewport()) return;
  // GetCellHint wants viewport coordinates. With the viewport at (1, 24) inside the control, the
  // control's point (50, 60) becomes (49, 36).
  const QPoint pos = HintInfo.hint_control == control
                         ? control->viewport()->mapFrom(control, HintInfo.cursor_pos)
                         : HintInfo.cursor_pos;
  QString caption;
  QString text;
  if (!FTreeList->GetCellHint(pos, caption, text)) return;
  hint_text_font_ = control->window()->font();
  hint_caption_font_ = hint_text_font_;
  hint_caption_font_.setBold(true);
  Caption = caption;
  HintStr = text;
  CanShow = true;
}

QString TDxResourceModule::HintMarkup(const QString& Caption, const QString& HintStr) const {
  QString icon;
  const QIcon application_icon = QApplication::windowIcon();
  if (!application_icon.isNull()) {
    const int side = QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
    const qreal ratio = qApp->devicePixelRatio();
    // Drawn for the screen's pixel density but shown at the logical size: with side 16 and a ratio
    // of 2, up to 32 pixels fill a width of 16.
    QPixmap pixmap = application_icon.pixmap(QSize(side, side), ratio);
    icon =
        QString(
            "<td style=\"padding-right:6px\" valign=\"top\"><img src=\"%1\" width=\"%2\" height=\"%2\"></td>")
            .arg(PngDataUrl(pixmap))
            .arg(side);
  }
  // One arg call with all five strings replaces them in a single pass, so a "%1" inside a caption
  // isn't taken for a placeholder.
  return QString(
             "<table cellspacing=\"0\" cellpadding=\"0\"><tr>%1<td>"
             "<div style=\"%2\">%3</div><div style=\"%4\">%5</div></td></tr></table>")
      .arg(icon, FontStyle(hint_caption_font_), Caption.toHtmlEscaped(), FontStyle(hint_text_font_),
           HintStr.toHtmlEscaped());
}

void TDxResourceModule::AttachHintControl(QWidget* control) { control->installEventFilter(this); }

bool TDxResourceModule::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
    return QObject::eventFilter(watched, event);
  auto* help = static_cast<QHelpEvent*>(event);
  auto* control = static_cast<QWidget*>(watched);
  QString caption;
  QString text;
  bool can_show = false;
  HintStyleControllerShowHintEx(caption, text, can_show, HintRequest{control, help->pos()});
  if (can_show) {
    // The hint belongs to the cell: it goes as soon as the mouse leaves it.
    const QTreeWidget* tree = FTreeList->TreeList();
    const QPoint viewport_pos = control == tree ? tree->viewport()->mapFrom(tree, help->pos()) : help->pos();
    QRect cell = tree->visualRect(tree->indexAt(viewport_pos));
    // showText takes the rectangle in the coordinates of the widget passed to it, while visualRect
    // gives viewport coordinates.
    if (control == tree) cell.translate(tree->viewport()->mapTo(tree, QPoint(0, 0)));
    QToolTip::showText(help->globalPos(), HintMarkup(caption, text), control, cell);
  } else {
    QToolTip::hideText();
  }
  // The event is used up even without a hint, so the control shows no tool tip of its own.
  return true;
}

}  // namespace quaystone
