#pragma once

#include <optional>

class QTreeWidgetItem;

namespace quaystone {

// The value of a cell in an IDE column of the component and option tree:
// true (ticked), false (unticked) or null (not available; on a root row, the
// check box's undetermined look).
using TreeCellValue = std::optional<bool>;

TreeCellValue CellValue(const QTreeWidgetItem& Node, int Column);
// A null cell of a root row shows the undetermined check box; a null cell of
// any other row has no check box at all.
void SetCellValue(QTreeWidgetItem& Node, int Column, TreeCellValue Value);

}  // namespace quaystone
