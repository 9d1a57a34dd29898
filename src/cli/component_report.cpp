/*
 * Turns an IDE's component and option selections into a column of cells, and writes such a column
 * as text. DescribeIDEColumn reads the installer and fills in availability, tick and reason for
 * each cell. WriteIDEColumnText works from the finished column alone, so it needs no installer.
 */
#include "cli/component_report.h"

#include <array>

namespace quaystone {
namespace {

struct StateText {
  const char* state;
  const char* reason;  // empty for an available cell
};

// By TDxComponentState.
constexpr std::array<StateText, 5> kComponentStates = {{{"install", ""},
                                                        {"not_install", ""},
                                                        {"not_found", "Not Found"},
                                                        {"not_supported", "Not Supported"},
                                                        {"missing", "Missing Components"}}};

TreeCell ComponentCell(const TDxComponent& component) {
  // The state's number is the index into kComponentStates, so the table must follow the enum's
  // order and needs a row for each state.
  const StateText& text = kComponentStates[static_cast<std::size_t>(component.State())];
  TreeCell cell;
  cell.name = component.Profile().ComponentName();
  cell.is_base = component.Profile().IsBase();
  // Only these two states can be changed by a tick; the other three carry a reason instead.
  cell.available = component.State() == dxcsInstall || component.State() == dxcsNotInstall;
  cell.ticked = component.State() == dxcsInstall;
  cell.state = text.state;
  cell.reason = text.reason;
  return cell;
}

// Two options depend on what the IDE supports; the rest are offered everywhere.
bool OptionAvailable(const TJclBorRADToolInstallation& IDE, TDxInstallOption option) {
  if (option == dxioCompileWin64Library) return IDESupportsWin64(IDE);
  if (option == dxioInstallToCppBuilder) return IDESupportsCppBuilder(IDE);
  return true;
}

std::string CheckBox(const TreeCell& cell) {
  if (!cell.available) return "[-]";
  return cell.ticked ? "[x]" : "[ ]";
}

void WriteCells(std::ostream& out, const std::vector<TreeCell>& cells) {
  for (const TreeCell& cell : cells) {
    out << "  " << CheckBox(cell) << " " << cell.name;
    if (!cell.available) out << "  (" << cell.reason << ")";
    out << "\n";
  }
}

}  // namespace

IDEColumn DescribeIDEColumn(TDxInstaller& installer, int IDEIndex) {
  TJclBorRADToolInstallation& IDE = *installer.IDEs().Installations(IDEIndex);
  IDEColumn column;
  column.index = IDEIndex;
  column.name = IDE.Name();
  // Without a component list the column keeps zero component rows, but still gets its options.
  if (const ComponentList* components = installer.GetComponents(&IDE)) {
    for (const auto& component : *components) {
      column.components.push_back(ComponentCell(*component));
      if (column.components.back().ticked) ++column.ticked_components;
    }
  }
  const TDxInstallOptions options = installer.GetOptions(&IDE);
  // Walks the enum by number, both ends included. DxInstallOptionNames is indexed by the same
  // number, so an option added outside this range would not be shown.
  for (int option = dxioAddBrowsingPath; option <= dxioInstallToCppBuilder; ++option) {
    const auto value = static_cast<TDxInstallOption>(option);
    TreeCell cell;
    cell.name = DxInstallOptionNames[static_cast<std::size_t>(option)];
    cell.available = OptionAvailable(IDE, value);
    // An option that is set but not supported shows as unticked: with the Win64 library option set
    // on an IDE without Win64, the cell gets ticked false, state "not_supported" and the box
    // "[-]".
    cell.ticked = cell.available && options.Contains(value);
    cell.state = !cell.available ? "not_supported" : cell.ticked ? "on" : "off";
    if (!cell.available) cell.reason = "Not Supported";
    column.options.push_back(std::move(cell));
  }
  return column;
}

void WriteIDEColumnText(std::ostream& out, const IDEColumn& column) {
  out << column.index << "  " << column.name << " (" << column.ticked_components << ")\n";
  out << " Components (" << column.components.size() << ")\n";
  WriteCells(out, column.components);
  out << " Options (" << column.options.size() << ")\n";
  WriteCells(out, column.options);
}

}  // namespace quaystone
