#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "engine/dx_installer.h"

namespace quaystone {

// What `ides` tells of one detected IDE.
struct IDEDescription {
  int index = 0;
  std::string name;
  std::string version_tag;
  std::string package_suffix;
  bool win64 = false;
  // The 64-bit IDE (bin64\bds.exe) beside the 32-bit one.
  bool ide64 = false;
  bool cpp_builder = false;
  // "IBX", "TeeChart", "FireDAC", "BDE": the optional libraries registered in the IDE.
  std::vector<std::string> libraries;
  // The installation file directory of the last install ("DXVCL"); empty when none.
  std::string last_install_folder;
};

std::vector<IDEDescription> DescribeIDEs(TDxInstaller& installer);

// One line per IDE under a heading line, in columns.
void WriteIDEsText(std::ostream& out, const std::vector<IDEDescription>& IDEs);

}  // namespace quaystone
