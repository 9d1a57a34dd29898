#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/library_path_entries.h"
#include "ide/dx_ide.h"

namespace quaystone {

// A package whose uninstall would change something: its binary is registered,
// or files of it lie in the output folders.
struct PlannedPackageRemoval {
  std::string component;
  std::string bpl_file;
  bool registered = false;      // in the 32-bit IDE's known (or disabled) packages
  bool registered_x64 = false;  // in the 64-bit IDE's
  std::vector<std::string> files;
};

// One compile of an install, assuming that every compile before it succeeds.
struct PlannedCompile {
  std::string component;
  std::string package;  // the package name, with the IDE's suffix
  std::string source;   // the .dpk
  TJclBDSPlatform platform = bpWin32;
  std::optional<IdeBitness> registration;  // where it is registered once compiled
};

// What a run would do to one IDE, in the run's order: first what the
// uninstall takes out, then (for an install) what is copied, compiled,
// registered and added, and last the "DXVCL" variable.
struct IdeRunPlan {
  TJclBorRADToolInstallation* ide = nullptr;
  bool install = false;
  std::vector<PlannedPackageRemoval> removals;
  std::vector<std::string> removal_notes;  // packages that the uninstall leaves alone, with the reason
  std::string old_install_dir;             // "DXVCL" before the run; empty when not set
  std::vector<std::string> deleted_folders;
  std::vector<LibraryPathEntry> removed_paths;  // only the entries that the lists hold
  std::vector<std::string> copied_components;
  std::vector<PlannedCompile> compiles;
  std::vector<std::string> notes;  // packages left out, with the run's line
  std::vector<LibraryPathEntry> added_paths;
  std::string new_install_dir;       // the value "DXVCL" gets; empty: it is deleted (or stays unset)
  bool sets_ide64_variable = false;  // the 64-bit IDE's own "DXVCL" follows the same value
};

// The plan as text, one line after the other, for the command line and the
// desktop program's preview.
std::vector<std::string> RunPlanLines(const std::vector<IdeRunPlan>& plans);

}  // namespace quaystone
