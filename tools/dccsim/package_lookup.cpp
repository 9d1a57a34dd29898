/*
 * Matches the names in a project's requires and contains clauses to files on disk. Both functions
 * go through the clause in source order, return their results in that order, and stop with a
 * CompileError at the first entry that fails, located at the line that names it. Only the .dcp
 * files are read here; unit sources are just located.
 */
#include "package_lookup.h"

#include "compile_error.h"
#include "file_lookup.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace quaystone::dccsim {
namespace {

std::string TargetName(const std::string& platform_name) {
  // Every platform name other than Win64 gets the x86 text.
  return platform_name == "Win64" ? "Windows Unicode(x64)" : "Windows Unicode(x86)";
}

}  // namespace

std::vector<FoundPackage> FindRequiredPackages(const ProjectSource& project,
                                               const std::vector<std::string>& folders,
                                               const std::string& platform_name,
                                               const std::string& compiler_version) {
  std::vector<FoundPackage> found;
  for (const RequiredPackage& required : project.requires_clause) {
    const std::optional<std::string> path = FindFileInFolders(required.name + ".dcp", folders);
    if (!path) {
      throw CompileError(FormatLocation(required.where) + " Fatal: E2202 Required package '" + required.name +
                         "' not found");
    }
    PackageSymbols symbols = ReadPackageSymbols(ReadFileBytes(*path));
    // A .dcp that states no platform passes. PackageSymbols holds no compiler version, so the
    // message shows the current one on both sides and only the targets differ, as x64 expected and
    // x86 found.
    if (!symbols.platform.empty() && symbols.platform != platform_name) {
      throw CompileError(FormatLocation(required.where) + " Fatal: F2048 Bad unit format: '" + *path +
                         "' - Expected version " + compiler_version + ", " + TargetName(platform_name) +
                         " Found version " + compiler_version + ", " + TargetName(symbols.platform));
    }
    found.push_back({required, *path, std::move(symbols)});
  }
  return found;
}

std::vector<FoundUnit> FindUnitSources(const ProjectSource& project, const std::string& project_folder,
                                       const std::vector<std::string>& unit_folders) {
  // The project's folder comes first, so its copy of a unit wins over one in the unit folders.
  std::vector<std::string> folders = {project_folder};
  folders.insert(folders.end(), unit_folders.begin(), unit_folders.end());
  std::vector<FoundUnit> found;
  for (const ContainedUnit& unit : project.units) {
    std::optional<std::string> path;
    std::string display_name;
    // An in clause is binding: when its file is missing, the unit folders are not tried.
    if (!unit.in_path.empty()) {
      display_name = unit.in_path;
      path = ResolveExistingPath(CombinePath(project_folder, NativePath(unit.in_path)));
      // The resolved path may be a folder, which is no source.
      if (path && !FileExists(*path)) path.reset();
    } else {
      display_name = unit.name + ".pas";
      path = FindFileInFolders(display_name, folders);
    }
    if (!path) {
      throw CompileError(FormatLocation(unit.where) + " Fatal: F1026 File not found: '" + display_name + "'");
    }
    found.push_back({unit, *path, display_name});
  }
  return found;
}

}  // namespace quaystone::dccsim
