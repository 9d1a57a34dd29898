#pragma once

#include <QStyledItemDelegate>

namespace quaystone {

class TDxQuantumTreeList;

// Draws and edits the cells of the component and option tree: in the IDE
// columns a centred check box, or the glyph of a read-only editor item, that
// a click or the space key posts at once; bold root rows; a selection that
// looks like any other row and blue text under the mouse.
class TreeCellDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  TreeCellDelegate(TDxQuantumTreeList& Tree, QObject* Parent);

  void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
  QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

 protected:
  void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override;
  bool editorEvent(QEvent* Event, QAbstractItemModel* Model, const QStyleOptionViewItem& Option,
                   const QModelIndex& Index) override;

 private:
  bool IsIDEColumn(const QModelIndex& Index) const;
  QRect CheckRect(const QStyleOptionViewItem& Option) const;

  TDxQuantumTreeList& tree_;
};

}  // namespace quaystone
