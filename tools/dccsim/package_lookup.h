#pragma once

#include <string>
#include <vector>

#include "output_records.h"
#include "project_source.h"

namespace quaystone::dccsim {

struct FoundPackage {
  RequiredPackage required;
  std::string dcp_path;
  PackageSymbols symbols;
};

struct FoundUnit {
  ContainedUnit unit;
  std::string source_path;
  // How messages and progress lines name the file: the in clause as written,
  // else the unit's name + ".pas".
  std::string display_name;
};

// Each required package's Name.dcp, looked for in the folders in order with
// letter case ignored. The first one missing raises a CompileError
// "File.dpk(LINE) Fatal: E2202 Required package 'Name' not found"; one built
// for another platform raises the compiler's F2048 Bad unit format.
std::vector<FoundPackage> FindRequiredPackages(const ProjectSource& project,
                                               const std::vector<std::string>& folders,
                                               const std::string& platform_name,
                                               const std::string& compiler_version);

// Each unit's source: the in clause's file relative to the project's folder;
// without an in clause, Unit.pas in the project's folder and then in the unit
// folders in order. The first one missing raises a CompileError
// "File.dpk(LINE) Fatal: F1026 File not found: 'Unit.pas'".
std::vector<FoundUnit> FindUnitSources(const ProjectSource& project, const std::string& project_folder,
                                       const std::vector<std::string>& unit_folders);

}  // namespace quaystone::dccsim
