#pragma once

#include <QPointer>
#include <QString>
#include <QTreeWidget>
#include <memory>

#include "engine/dx_installer.h"

class QPoint;
class QStyleOptionViewItem;
class QWidget;

namespace quaystone {

class TDxResourceModule;
struct CheckBoxCell;

// The component and option tree of the Install page: a "Name" column and one
// check-box column per IDE, a "Components" root with one row per catalogue
// entry and an "Options" root with one row per install option. The installer
// is the only store: every cell mirrors a component state or an option of one
// IDE, and a click writes the change back at once and re-reads that column.
class TDxQuantumTreeList {
 public:
  // Installer must outlive the tree. The control is created inside Parent and
  // fills it; it has no columns and no rows until the first DispData.
  TDxQuantumTreeList(TDxInstaller* Installer, QWidget* Parent);
  ~TDxQuantumTreeList();
  TDxQuantumTreeList(const TDxQuantumTreeList&) = delete;
  TDxQuantumTreeList& operator=(const TDxQuantumTreeList&) = delete;

  // (Re)builds every row and cell from the installer; does nothing while no
  // installation file directory is chosen.
  void DispData(bool IsHideBaseComponents);
  // Over all IDE columns, the visible component rows whose cell is ticked.
  int GetSelectedComponentCount() const;

  // The control itself, for the window that hosts it and for tests.
  QTreeWidget* TreeList() const { return FTreeList; }
  QTreeWidgetItem* ComponentsNode() const { return FComponentsNode; }
  QTreeWidgetItem* OptionsNode() const { return FOptionsNode; }
  TDxResourceModule& Resources() const { return *FResources; }

  // The hooks of the control's cell delegate and of the hint controller.
  // The editor item (and so the glyph) of a cell of an IDE column.
  const CheckBoxCell& ColumnGetEditProperties(int Column, const QTreeWidgetItem* Node) const;
  // Whether a click may change the cell of the focused row in Column.
  bool TreeListEditing(int Column) const;
  // The value of a cell has been posted by a click.
  void TreeListEditValueChanged(QTreeWidgetItem* Node, int Column);
  // Root rows are drawn bold.
  void TreeListCustomDrawDataCell(QStyleOptionViewItem& Option, const QTreeWidgetItem* Node) const;
  // The hint of the cell at Pos (viewport coordinates): false when the cell
  // is available, is a root row or is in the "Name" column.
  bool GetCellHint(const QPoint& Pos, QString& Caption, QString& HintStr) const;

 private:
  void InitialColumns();
  void DispColumnData(int Column, QTreeWidgetItem* Root);
  void ApplyToComponent(QTreeWidgetItem* Row, int Column, bool Ticked);
  void ApplyToOption(QTreeWidgetItem* Row, int Column, TJclBorRADToolInstallation* IDE, bool Ticked);
  TJclBorRADToolInstallation* ColumnIDE(int Column) const;
  TDxComponent* RowComponent(int Column, const QTreeWidgetItem* Row) const;
  bool IsComponentRow(const QTreeWidgetItem* Node) const;
  bool IsOptionRow(const QTreeWidgetItem* Node) const;

  std::unique_ptr<TDxResourceModule> FResources;
  TDxInstaller* FInstaller;
  // Owned by the tree; the pointer clears itself should the parent go first.
  QPointer<QTreeWidget> FTreeList;
  QTreeWidgetItem* FComponentsNode = nullptr;
  QTreeWidgetItem* FOptionsNode = nullptr;
  // Set while the tree writes cell values itself, so that only clicks reach
  // TreeListEditValueChanged.
  bool displaying_ = false;
};

}  // namespace quaystone
