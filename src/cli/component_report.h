#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/dx_installer.h"

namespace quaystone {

// One cell of an IDE's column in the component and option tree.
struct TreeCell {
  std::string name;
  // Ticked, unticked, or (when not available) neither.
  bool available = true;
  bool ticked = false;
  // The state's name: for components "install", "not_install", "not_found",
  // "not_supported", "missing"; for options "on", "off", "not_supported".
  std::string state;
  // Why the cell is not available, as the tree's hint caption says it.
  std::string reason;
  bool is_base = false;
};

// An IDE's column of the tree: a row per catalogue component, in catalogue
// order, and a row per install option.
struct IDEColumn {
  int index = 0;
  std::string name;
  int ticked_components = 0;
  std::vector<TreeCell> components;
  std::vector<TreeCell> options;
};

IDEColumn DescribeIDEColumn(TDxInstaller& installer, int ide_index);

void WriteIDEColumnText(std::ostream& out, const IDEColumn& column);

}  // namespace quaystone
