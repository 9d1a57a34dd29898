#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>

class QWidget;

namespace quaystone {

class TDxQuantumTreeList;

// How a cell of an IDE column is edited and drawn: a check box, or a
// read-only glyph in place of the check mark. A click on a check box posts
// its new value at once, without leaving the cell.
struct CheckBoxCell {
  bool read_only = false;
  // Drawn instead of the check box; none for an editable cell.
  QIcon glyph;
};

// What a hint is asked for: the control under the mouse and the mouse
// position in that control's coordinates.
struct HintRequest {
  QWidget* hint_control = nullptr;
  QPoint cursor_pos;
};

// The editor items, styles and hint controller of the component and option
// tree.
class TDxResourceModule : public QObject {
  Q_OBJECT

 public:
  TDxResourceModule();

  TDxQuantumTreeList* TreeList() const { return FTreeList; }
  void SetTreeList(TDxQuantumTreeList* Value) { FTreeList = Value; }

  const CheckBoxCell CheckBoxItem;
  const CheckBoxCell NotFoundItem;
  const CheckBoxCell NotSupportedItem;
  const CheckBoxCell MissingItem;

  // The cell under the mouse has blue text. (A selected row keeps the
  // control's own colours, so it looks like any other row.)
  QColor HotTrackText() const { return QColor(0x00, 0x00, 0xff); }

  // The hint controller: lets hints through only for unavailable cells of the
  // tree, with a bold caption and one line of text.
  void HintStyleControllerShowHintEx(QString& Caption, QString& HintStr, bool& CanShow,
                                     const HintRequest& HintInfo);
  // The fonts of the last hint shown.
  const QFont& HintCaptionFont() const { return hint_caption_font_; }
  const QFont& HintTextFont() const { return hint_text_font_; }
  // The tool tip text for a hint: the application's small icon, the caption
  // in bold and the body.
  QString HintMarkup(const QString& Caption, const QString& HintStr) const;
  // Routes the hint requests of Control through the hint controller.
  void AttachHintControl(QWidget* Control);

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void DataModuleCreate();

  TDxQuantumTreeList* FTreeList;
  QFont hint_caption_font_;
  QFont hint_text_font_;
};

}  // namespace quaystone
