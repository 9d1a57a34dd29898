/*
 * Keeps a tree of check-box cells in step with the installer. DispData builds the rows and has
 * DispColumnData fill each IDE column; a click comes back through itemChanged to
 * TreeListEditValueChanged, which writes to the installer and reads the column again. A cell value
 * is true, false or none: none marks an unavailable component or option, but on a root row a
 * partly ticked column. Columns find their IDE by a tag in the header and rows find their
 * component or option by position, so the row order must match the installer's lists.
 */
#include "ui/dx_quantum_tree_list.h"

#include <QHeaderView>
#include <QStyleOptionViewItem>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

#include "engine/install_options.h"
#include "ui/dx_resource_module.h"
#include "ui/elided_header_view.h"
#include "ui/tree_cell_delegate.h"
#include "ui/tree_cell_value.h"

namespace quaystone {
namespace {

constexpr int kNameColumnTag = -1;
constexpr int kNameColumnWidth = 200;
constexpr int kIDEColumnWidth = 150;

// The hint of an unavailable cell: its caption, a "|", then its one line of text.
constexpr const char* kNotFoundHint = "Not Found|Component installation file is not found.";
constexpr const char* kNotSupportedHint = "Not Supported|Component does not support the current IDE.";
constexpr const char* kMissingHint = "Missing Components|Dependent components are missing.";
constexpr const char* kOptionNotSupportedHint = "Not Supported|Current IDE does not support this option.";

// An untagged column counts as the name column. Without the isValid test, toInt would give 0 and
// the column would pass for the first IDE.
int ColumnTag(const QTreeWidget& tree, int Column) {
  const QVariant tag = tree.headerItem()->data(Column, Qt::UserRole);
  return tag.isValid() ? tag.toInt() : kNameColumnTag;
}

}  // namespace

TDxQuantumTreeList::TDxQuantumTreeList(TDxInstaller* Installer, QWidget* Parent)
    : FResources(std::make_unique<TDxResourceModule>()),
      FInstaller(Installer),
      FTreeList(new QTreeWidget(Parent)) {
  FResources->SetTreeList(this);
  // The control fills its parent.
  if (Parent != nullptr) {
    QLayout* layout = Parent->layout();
    if (layout == nullptr) {
      layout = new QVBoxLayout(Parent);
      layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(FTreeList);
  }
  FTreeList->setHeader(new ElidedHeaderView(FTreeList));
  FTreeList->setColumnCount(0);
  FTreeList->setHeaderLabels({});
  FTreeList->setSortingEnabled(false);
  FTreeList->setExpandsOnDoubleClick(false);
  FTreeList->setMouseTracking(true);
  FTreeList->viewport()->setAttribute(Qt::WA_Hover);
  FTreeList->setSelectionMode(QAbstractItemView::SingleSelection);
  FTreeList->setSelectionBehavior(QAbstractItemView::SelectItems);
  FTreeList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FTreeList->setUniformRowHeights(true);
  FTreeList->header()->setSectionsMovable(false);
  FTreeList->header()->setStretchLastSection(false);
  FTreeList->setItemDelegate(new TreeCellDelegate(*this, FTreeList));
  FResources->AttachHintControl(FTreeList->viewport());
  // itemChanged also fires for values set by the code, hence the test of the flag. With the
  // control as context, the connection ends when the control does.
  QObject::connect(FTreeList, &QTreeWidget::itemChanged, FTreeList,
                   [this](QTreeWidgetItem* Node, int Column) {
                     if (!displaying_) TreeListEditValueChanged(Node, Column);
                   });
}

TDxQuantumTreeList::~TDxQuantumTreeList() {
  // The control goes before FResources, which filters the events of its viewport. If the parent
  // has already deleted the control, the pointer is null and the delete does nothing.
  delete FTreeList.data();
  FResources.reset();
}

// Column 0 holds the names and column 1 + n the IDE with index n: three IDEs give four columns
// tagged -1, 0, 1 and 2.
void TDxQuantumTreeList::InitialColumns() {
  const int ide_count = FInstaller->IDEs().Count();
  FTreeList->setColumnCount(1 + ide_count);
  QTreeWidgetItem* header = FTreeList->headerItem();
  header->setText(0, "Name");
  header->setData(0, Qt::UserRole, kNameColumnTag);
  FTreeList->setColumnWidth(0, kNameColumnWidth);
  for (int n = 0; n < ide_count; ++n) {
    header->setData(1 + n, Qt::UserRole, n);
    header->setTextAlignment(1 + n, Qt::AlignCenter);
    FTreeList->setColumnWidth(1 + n, kIDEColumnWidth);
  }
  // The IDE columns share what the "Name" column leaves of the control's width.
  QHeaderView* columns = FTreeList->header();
  columns->setSectionResizeMode(0, QHeaderView::Interactive);
  for (int n = 0; n < ide_count; ++n) columns->setSectionResizeMode(1 + n, QHeaderView::Stretch);
}

void TDxQuantumTreeList::DispData(bool IsHideBaseComponents) {
  if (FInstaller->InstallFileDir().empty()) return;
  if (!FTreeList->headerItem()->data(0, Qt::UserRole).isValid()) InitialColumns();

  displaying_ = true;
  // clear() deletes the rows, both roots among them, but leaves the header and its tags. The two
  // node pointers are invalid until they are set again just below.
  FTreeList->clear();
  FComponentsNode = new QTreeWidgetItem(FTreeList);
  FOptionsNode = new QTreeWidgetItem(FTreeList);
  const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable;
  FComponentsNode->setFlags(flags);
  FOptionsNode->setFlags(flags);

  int visible_components = 0;
  for (const auto& entry : FInstaller->Profile().Components()) {
    auto* row = new QTreeWidgetItem(FComponentsNode, {QString::fromStdString(entry->ComponentName())});
    row->setFlags(flags);
    // A hidden base component still gets its row, because RowComponent uses the row's position as
    // the component's index. Only the caption leaves it out: 12 entries with 3 hidden show as
    // "Components (9)".
    const bool hidden = IsHideBaseComponents && entry->IsBase();
    row->setHidden(hidden);
    if (!hidden) ++visible_components;
  }
  FComponentsNode->setText(0, QString("Components (%1)").arg(visible_components));
  FComponentsNode->setExpanded(true);

  // A row's position is later cast to TDxInstallOption, so the names must stand in the order of
  // the enum's values.
  for (const char* name : DxInstallOptionNames) {
    auto* row = new QTreeWidgetItem(FOptionsNode, {QString(name)});
    row->setFlags(flags);
  }
  FOptionsNode->setText(0, QString("Options (%1)").arg(static_cast<int>(DxInstallOptionNames.size())));
  FOptionsNode->setExpanded(true);
  displaying_ = false;

  for (int column = 0; column < FTreeList->columnCount(); ++column) {
    DispColumnData(column, FComponentsNode);
    DispColumnData(column, FOptionsNode);
  }
  // No name is cut off: the column grows beyond its starting width when needed.
  FTreeList->resizeColumnToContents(0);
  FTreeList->setColumnWidth(0, qMax(kNameColumnWidth, FTreeList->columnWidth(0)));
}

void TDxQuantumTreeList::DispColumnData(int Column, QTreeWidgetItem* root) {
  const int tag = ColumnTag(*FTreeList, Column);
  if (tag < 0) return;
  TJclBorRADToolInstallation* ide = FInstaller->IDEs().Installations(tag);
  const bool components = root == FComponentsNode;
  const TDxInstallOptions options = FInstaller->GetOptions(ide);

  displaying_ = true;
  int ticked_rows = 0;
  int available_rows = 0;
  for (int index = 0; index < root->childCount(); ++index) {
    QTreeWidgetItem* row = root->child(index);
    // Starts without a value and stays so for a state that neither case names, or for an option
    // the IDE doesn't support.
    TreeCellValue value;
    if (components) {
      switch (RowComponent(Column, row)->State()) {
        case dxcsInstall:
          value = true;
          break;
        case dxcsNotInstall:
          value = false;
          break;
        default:
          break;
      }
    } else {
      const auto option = static_cast<TDxInstallOption>(index);
      if (IDESupportsOption(*ide, option)) value = options.Contains(option);
    }
    SetCellValue(*row, Column, value);
    // Hidden rows get their value but stay out of both counts.
    if (!row->isHidden()) {
      if (value.has_value()) ++available_rows;
      if (value == true) ++ticked_rows;
    }
  }
  if (components) {
    FTreeList->headerItem()->setText(
        Column, QString("%1 (%2)").arg(QString::fromStdString(ide->Name())).arg(ticked_rows));
  }
  // The root shows true when each available row is ticked, none when only some are, false when no
  // row is. With 7 visible rows, 2 of them unavailable, 5 ticks give true and 3 give none; a
  // column with nothing available gives false.
  TreeCellValue summary = false;
  if (ticked_rows > 0) summary = ticked_rows == available_rows ? TreeCellValue(true) : std::nullopt;
  SetCellValue(*root, Column, summary);
  displaying_ = false;
}

// Counts cells, not components: one component ticked for two IDEs adds 2. It reads the displayed
// values, not the installer, and gives 0 before the first DispData.
int TDxQuantumTreeList::GetSelectedComponentCount() const {
  if (FComponentsNode == nullptr) return 0;
  int count = 0;
  for (int column = 0; column < FTreeList->columnCount(); ++column) {
    if (ColumnTag(*FTreeList, column) < 0) continue;
    for (int index = 0; index < FComponentsNode->childCount(); ++index) {
      const QTreeWidgetItem* row = FComponentsNode->child(index);
      if (!row->isHidden() && CellValue(*row, column) == true) ++count;
    }
  }
  return count;
}

const CheckBoxCell& TDxQuantumTreeList::ColumnGetEditProperties(int Column,
                                                                const QTreeWidgetItem* Node) const {
  if (IsComponentRow(Node)) {
    switch (RowComponent(Column, Node)->State()) {
      case dxcsNotFound:
        return FResources->NotFoundItem;
      case dxcsNotSupported:
        return FResources->NotSupportedItem;
      case dxcsMissing:
        return FResources->MissingItem;
      default:
        return FResources->CheckBoxItem;
    }
  }
  if (IsOptionRow(Node) && !CellValue(*Node, Column).has_value()) return FResources->NotSupportedItem;
  // Root rows end here even when their value is none, so that a partly ticked root keeps an
  // editable check box.
  return FResources->CheckBoxItem;
}

bool TDxQuantumTreeList::TreeListEditing(int Column) const {
  const QTreeWidgetItem* node = FTreeList->currentItem();
  if (node == nullptr) return false;
  // The child test admits a root whose partly ticked cell has no value; on the rows below it, a
  // missing value bars the click.
  return node->childCount() > 0 || CellValue(*node, Column).has_value();
}

void TDxQuantumTreeList::TreeListEditValueChanged(QTreeWidgetItem* Node, int Column) {
  const int tag = ColumnTag(*FTreeList, Column);
  if (Node == nullptr || tag < 0) return;
  const bool ticked = CellValue(*Node, Column) == true;
  TJclBorRADToolInstallation* ide = FInstaller->IDEs().Installations(tag);

  if (IsComponentRow(Node)) {
    ApplyToComponent(Node, Column, ticked);
  } else if (IsOptionRow(Node)) {
    ApplyToOption(Node, Column, ide, ticked);
  } else if (Node == FComponentsNode) {
    for (int index = 0; index < Node->childCount(); ++index)
      ApplyToComponent(Node->child(index), Column, ticked);
  } else if (Node == FOptionsNode) {
    for (int index = 0; index < Node->childCount(); ++index)
      ApplyToOption(Node->child(index), Column, ide, ticked);
  }

  // Every setting is per IDE: only this column is read again.
  if (Node == FComponentsNode || IsComponentRow(Node)) DispColumnData(Column, FComponentsNode);
  if (Node == FOptionsNode || IsOptionRow(Node)) DispColumnData(Column, FOptionsNode);
}

void TDxQuantumTreeList::ApplyToComponent(QTreeWidgetItem* row, int Column, bool Ticked) {
  // A click on the root reaches each child, so this test keeps components from changing out of the
  // user's sight.
  if (row->isHidden()) return;
  RowComponent(Column, row)->SetState(Ticked ? dxcsInstall : dxcsNotInstall);
}

void TDxQuantumTreeList::ApplyToOption(QTreeWidgetItem* row, int Column, TJclBorRADToolInstallation* IDE,
                                       bool Ticked) {
  if (!CellValue(*row, Column).has_value()) return;
  // The whole option set is read, changed in one place and written back, so the IDE's other
  // options stay. A click on the root repeats this per row, which keeps the changes of the rows
  // before.
  TDxInstallOptions options = FInstaller->GetOptions(IDE);
  const auto option = static_cast<TDxInstallOption>(FOptionsNode->indexOfChild(row));
  if (Ticked) {
    options.Include(option);
  } else {
    options.Exclude(option);
  }
  FInstaller->SetOptions(IDE, options);
}

void TDxQuantumTreeList::TreeListCustomDrawDataCell(QStyleOptionViewItem& Option,
                                                    const QTreeWidgetItem* Node) const {
  if (Node != nullptr && Node->parent() == nullptr) Option.font.setBold(true);
}

bool TDxQuantumTreeList::GetCellHint(const QPoint& pos, QString& caption, QString& hint_str) const {
  const QTreeWidgetItem* node = FTreeList->itemAt(pos);
  const int column = FTreeList->columnAt(pos.x());
  if (node == nullptr || column < 0 || ColumnTag(*FTreeList, column) < 0) return false;
  if (CellValue(*node, column).has_value()) return false;

  QString hint;
  if (IsComponentRow(node)) {
    switch (RowComponent(column, node)->State()) {
      case dxcsNotFound:
        hint = kNotFoundHint;
        break;
      case dxcsNotSupported:
        hint = kNotSupportedHint;
        break;
      case dxcsMissing:
        hint = kMissingHint;
        break;
      default:
        break;
    }
  } else if (IsOptionRow(node)) {
    hint = kOptionNotSupportedHint;
  }
  // Still empty for a partly ticked root, which also has no value but needs no reason shown.
  if (hint.isEmpty()) return false;
  // For "Not Supported|Component does not..." the bar is at 13: the caption is the 13 characters
  // before it and the text starts at 14.
  const qsizetype bar = hint.indexOf('|');
  caption = hint.left(bar);
  hint_str = hint.mid(bar + 1);
  return true;
}

// Each IDE's list must have the order of the profile that DispData built the rows from. Column
// must be an IDE column and row a component row: indexOfChild gives -1 for another row, which the
// cast turns into a huge index.
TDxComponent* TDxQuantumTreeList::RowComponent(int Column, const QTreeWidgetItem* row) const {
  ComponentList& components = *FInstaller->GetComponents(ColumnIDE(Column));
  return components
      .at(static_cast<std::size_t>(FComponentsNode->indexOfChild(const_cast<QTreeWidgetItem*>(row))))
      .get();
}

TJclBorRADToolInstallation* TDxQuantumTreeList::ColumnIDE(int Column) const {
  return FInstaller->IDEs().Installations(ColumnTag(*FTreeList, Column));
}

// The null test on FComponentsNode matters before the first DispData: a top-level item's parent is
// null too and would compare equal.
bool TDxQuantumTreeList::IsComponentRow(const QTreeWidgetItem* Node) const {
  return Node != nullptr && FComponentsNode != nullptr && Node->parent() == FComponentsNode;
}

bool TDxQuantumTreeList::IsOptionRow(const QTreeWidgetItem* Node) const {
  return Node != nullptr && FOptionsNode != nullptr && Node->parent() == FOptionsNode;
}

}  // namespace quaystone
