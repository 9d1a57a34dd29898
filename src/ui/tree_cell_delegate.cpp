/*
 * Paints and edits tree cells, treating IDE columns apart from the others, which stay with
 * QStyledItemDelegate. Both painting paths take their look from initStyleOption, where the tree's
 * own custom drawing is applied first and the selection, hover and focus rules after it. For IDE
 * columns, paint and editorEvent share CheckRect, so the area that reacts to a click is the one
 * that holds the box. The value lives in the model's check state role: paint reads it, and
 * editorEvent writes the new one through the model once the tree allows the edit.
 */
#include "ui/tree_cell_delegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTreeWidget>

#include "ui/dx_quantum_tree_list.h"
#include "ui/dx_resource_module.h"

namespace quaystone {
namespace {

constexpr int kGlyphSide = 16;

QStyle* StyleOf(const QStyleOptionViewItem& Option) {
  return Option.widget != nullptr ? Option.widget->style() : QApplication::style();
}

}  // namespace

TreeCellDelegate::TreeCellDelegate(TDxQuantumTreeList& tree, QObject* Parent)
    : QStyledItemDelegate(Parent), tree_(tree) {}

// The header item carries a number per column under Qt::UserRole, and a negative one marks a
// column that is not an IDE column. A column with nothing stored there reads as 0 and so counts as
// an IDE column.
bool TreeCellDelegate::IsIDEColumn(const QModelIndex& Index) const {
  return tree_.TreeList()->headerItem()->data(Index.column(), Qt::UserRole).toInt() >= 0;
}

void TreeCellDelegate::initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const {
  QStyledItemDelegate::initStyleOption(Option, Index);
  tree_.TreeListCustomDrawDataCell(*Option, tree_.TreeList()->itemFromIndex(Index));
  // The selection keeps the control's own colours; the focus frame still
  // shows where the keyboard is.
  Option->state &= ~QStyle::State_Selected;
  if (Option->state & QStyle::State_MouseOver) {
    // Both text roles get the colour, so the text is blue whichever of them the style picks.
    const QColor hot = tree_.Resources().HotTrackText();
    Option->palette.setColor(QPalette::Text, hot);
    Option->palette.setColor(QPalette::HighlightedText, hot);
  }
  // The style draws a focus frame only once the keyboard has moved the focus;
  // the cell that a click made current is shown all the same.
  if (Option->state & QStyle::State_HasFocus) Option->state |= QStyle::State_KeyboardFocusChange;
  // The base class would reserve room for an indicator beside the text when it works out the size
  // hint; here paint draws the box centred instead.
  if (IsIDEColumn(Index)) Option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
}

// The area is large enough for either content: a style indicator of 13 by 13 still gives 16 by 16,
// one of 20 by 20 gives 20 by 20.
QRect TreeCellDelegate::CheckRect(const QStyleOptionViewItem& Option) const {
  QStyle* style = StyleOf(Option);
  const QSize indicator(style->pixelMetric(QStyle::PM_IndicatorWidth, &Option, Option.widget),
                        style->pixelMetric(QStyle::PM_IndicatorHeight, &Option, Option.widget));
  return QStyle::alignedRect(Option.direction, Qt::AlignCenter,
                             indicator.expandedTo({kGlyphSide, kGlyphSide}), Option.rect);
}

void TreeCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& Option,
                             const QModelIndex& Index) const {
  if (!IsIDEColumn(Index)) {
    QStyledItemDelegate::paint(painter, Option, Index);
    return;
  }
  QStyleOptionViewItem option = Option;
  // The view hands over an option without the cell's data, so a copy is filled in here, as the
  // base class does in its own paint.
  initStyleOption(&option, Index);
  QStyle* style = StyleOf(option);
  // The panel goes first because it is the cell's background; box, glyph and focus frame are drawn
  // over it.
  style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, option.widget);

  const QTreeWidgetItem* node = tree_.TreeList()->itemFromIndex(Index);
  const CheckBoxCell& item = tree_.ColumnGetEditProperties(Index.column(), node);
  const QRect area = CheckRect(option);
  // A glyph wins over a check state. A cell with neither shows only its background.
  if (!item.glyph.isNull()) {
    item.glyph.paint(painter,
                     QStyle::alignedRect(option.direction, Qt::AlignCenter, {kGlyphSide, kGlyphSide}, area));
  } else if (const QVariant value = Index.data(Qt::CheckStateRole); value.isValid()) {
    QStyleOptionViewItem check = option;
    check.rect = QStyle::alignedRect(option.direction, Qt::AlignCenter,
                                     {style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget),
                                      style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget)},
                                     area);
    // The focus belongs to the whole cell and is drawn as a frame below, so the indicator must not
    // show it as well.
    check.state &= ~QStyle::State_HasFocus;
    switch (static_cast<Qt::CheckState>(value.toInt())) {
      case Qt::Checked:
        check.state |= QStyle::State_On;
        break;
      case Qt::PartiallyChecked:
        check.state |= QStyle::State_NoChange;
        break;
      case Qt::Unchecked:
        check.state |= QStyle::State_Off;
        break;
    }
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, option.widget);
  }
  if (option.state & QStyle::State_HasFocus) {
    QStyleOptionFocusRect focus;
    // Only the part common to all style options is copied (state, rectangle, palette), since the
    // two classes differ beyond it.
    focus.QStyleOption::operator=(option);
    focus.rect = option.rect.adjusted(1, 1, -1, -1);
    focus.backgroundColor = option.palette.color(QPalette::Base);
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
  }
}

// The minimum of 16 + 4 = 20 pixels leaves two above and two below a centred glyph.
QSize TreeCellDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
  QSize size = QStyledItemDelegate::sizeHint(Option, Index);
  size.setHeight(qMax(size.height(), kGlyphSide + 4));
  return size;
}

// True means that the event is used up, even where the value stays as it was; false leaves it to
// the view.
bool TreeCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                   const QStyleOptionViewItem& Option, const QModelIndex& Index) {
  if (!IsIDEColumn(Index)) return QStyledItemDelegate::editorEvent(event, model, Option, Index);
  if (!(model->flags(Index) & Qt::ItemIsEnabled)) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
      const auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton || !CheckRect(Option).contains(mouse->position().toPoint())) {
        return false;
      }
      // Only the release toggles; press and double click are taken so that
      // they neither expand the row nor toggle twice.
      if (event->type() != QEvent::MouseButtonRelease) return true;
      break;
    }
    case QEvent::KeyPress: {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key != Qt::Key_Space && key != Qt::Key_Select) return false;
      break;
    }
    default:
      return false;
  }

  // The cell becomes current before the tree is asked whether it may be edited, so that a refused
  // edit still moves the focus to it.
  QTreeWidget* tree = tree_.TreeList();
  QTreeWidgetItem* node = tree->itemFromIndex(Index);
  if (tree->currentItem() != node || tree->currentColumn() != Index.column())
    tree->setCurrentItem(node, Index.column());
  if (tree_.ColumnGetEditProperties(Index.column(), node).read_only ||
      !tree_.TreeListEditing(Index.column())) {
    return true;
  }
  const QVariant value = Index.data(Qt::CheckStateRole);
  // A cell without a check state has nothing to toggle.
  if (!value.isValid()) return true;
  // A ticked box becomes unticked; an unticked or undetermined one becomes ticked, so a user's
  // toggle never yields the undetermined state.
  const Qt::CheckState posted =
      static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked ? Qt::Unchecked : Qt::Checked;
  return model->setData(Index, static_cast<int>(posted), Qt::CheckStateRole);
}

}  // namespace quaystone
