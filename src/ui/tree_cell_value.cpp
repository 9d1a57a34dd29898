/*
 * Keeps a cell's three-way value in the item's check state role, with no copy elsewhere; an
 * undetermined state and an absent one both read back as null.
 */
#include "ui/tree_cell_value.h"

#include <QTreeWidgetItem>

namespace quaystone {

TreeCellValue CellValue(const QTreeWidgetItem& Node, int Column) {
  const QVariant state = Node.data(Column, Qt::CheckStateRole);
  if (!state.isValid()) return std::nullopt;
  switch (static_cast<Qt::CheckState>(state.toInt())) {
    case Qt::Checked:
      return true;
    case Qt::Unchecked:
      return false;
    case Qt::PartiallyChecked:
      break;
  }
  return std::nullopt;
}

void SetCellValue(QTreeWidgetItem& Node, int Column, TreeCellValue Value) {
  // Left invalid for a null cell below the root, which clears the stored check state.
  QVariant state;
  if (Value.has_value()) {
    state = static_cast<int>(*Value ? Qt::Checked : Qt::Unchecked);
  } else if (Node.parent() == nullptr) {
    state = static_cast<int>(Qt::PartiallyChecked);
  }
  Node.setData(Column, Qt::CheckStateRole, state);
}

}  // namespace quaystone
