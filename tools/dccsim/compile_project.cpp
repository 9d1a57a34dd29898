/*
 * Runs one simulated compile from source text to output files. The project source is scanned and
 * parsed first, then its required packages and contained units are looked up, then each unit is
 * scanned with the same settings. Errors are counted along the way instead of stopping the run, so
 * one compile reports all it can find. Output files are planned and written after that count is
 * known to be zero.
 */
#include "compile_project.h"

#include <chrono>
#include <cstdio>

#include "base/text.h"
#include "compile_error.h"
#include "output_writer.h"
#include "package_lookup.h"
#include "pascal_scanner.h"
#include "platform/paths.h"
#include "project_source.h"

namespace quaystone::dccsim {
namespace {

// For each unit contained twice, or contained in a required package too, the
// compiler's error; answers how many it printed.
int ReportUnitConflicts(const std::vector<FoundUnit>& units, const std::vector<FoundPackage>& packages,
                        const PrintLine& print) {
  // Three units named A give two E2004 errors, as each later copy is reported once against the
  // first match. The package loop has no such break: a unit held by two required packages gives
  // two E2200 errors.
  int errors = 0;
  for (std::size_t index = 0; index < units.size(); ++index) {
    const ContainedUnit& unit = units[index].unit;
    for (std::size_t earlier = 0; earlier < index; ++earlier) {
      if (SameText(units[earlier].unit.name, unit.name)) {
        print(FormatLocation(unit.where) + " Error: E2004 Identifier redeclared: '" + unit.name + "'");
        ++errors;
        break;
      }
    }
    for (const FoundPackage& package : packages) {
      for (const std::string& contained : package.symbols.contains) {
        if (SameText(contained, unit.name)) {
          print(FormatLocation(unit.where) + " Error: E2200 Package '" + package.required.name +
                "' already contains unit '" + unit.name + "'");
          ++errors;
        }
      }
    }
  }
  return errors;
}

void Describe(const ProjectSource& project, const std::string& lib_suffix, const PrintLine& print) {
  // Indexed by the numeric value of project.kind, so the order here must match that enumeration's.
  static constexpr const char* kKinds[] = {"package", "program", "library"};
  print(std::string(kKinds[static_cast<int>(project.kind)]) + " " + project.name);
  print("description " + project.description);
  print(std::string("usage ") + UsageText(project.usage));
  print(lib_suffix.empty() ? "libsuffix" : "libsuffix " + lib_suffix);
  for (const RequiredPackage& required : project.requires_clause) print("requires " + required.name);
  for (const ContainedUnit& unit : project.units) {
    print("contains " + unit.name + (unit.in_path.empty() ? "" : " in " + unit.in_path));
  }
}

// The long long factors keep the products from overflowing int. 100 lines give 47800 bytes of code
// and 2800 bytes of data.
std::string Summary(int lines, double seconds) {
  // Sizes in proportion to the lines, in the range that real packages show.
  const long long code = 478LL * lines;
  const long long data = 28LL * lines;
  char text[160];
  std::snprintf(text, sizeof text, "%d lines, %.2f seconds, %lld bytes code, %lld bytes data.", lines,
                seconds, code, data);
  return text;
}

}  // namespace

bool CompileProject(const std::string& source_path, const CompilerOptions& options,
                    const CompilerIdentity& identity, const PrintLine& print) {
  const auto start = std::chrono::steady_clock::now();
  ScanSettings settings;
  settings.defines = identity.predefined_symbols;
  // The -D symbols join the predefined ones, so conditionals in the project and in its units see
  // both.
  settings.defines.insert(settings.defines.end(), options.defines.begin(), options.defines.end());
  settings.include_folders = options.include_folders;
  // Include files are looked for in the -I folders first, then in the -U folders.
  settings.include_folders.insert(settings.include_folders.end(), options.unit_folders.begin(),
                                  options.unit_folders.end());
  settings.compiler_version = identity.compiler_version_number;
  settings.print = print;

  const std::string file_name = ExtractFileName(source_path);
  const ScannedSource scanned = ScanSource(source_path, file_name, settings);
  const ProjectSource project = ReadProjectSource(scanned, file_name);
  // An AUTO suffix takes the identity's package version; a source that declares no suffix gets an
  // empty one.
  const std::string lib_suffix =
      project.lib_suffix_auto ? identity.package_version : project.lib_suffix.value_or("");
  // Returns before any package or unit is looked up, so a source can be described even where its
  // dependencies are absent.
  if (options.parse_only) {
    Describe(project, lib_suffix, print);
    return scanned.error_count == 0;
  }

  const std::string project_folder = ExcludeTrailingPathDelimiter(ExtractFilePath(source_path));
  // The order is the search order: the folder that receives .dcp files (the project's own by
  // default), then the -U folders, then the IDE's run-time library.
  std::vector<std::string> package_folders = {options.dcp_output.empty() ? project_folder
                                                                         : options.dcp_output};
  package_folders.insert(package_folders.end(), options.unit_folders.begin(), options.unit_folders.end());
  package_folders.insert(package_folders.end(), identity.runtime_library_folders.begin(),
                         identity.runtime_library_folders.end());
  const std::vector<FoundPackage> packages =
      FindRequiredPackages(project, package_folders, identity.platform_name, identity.compiler_version);
  const std::vector<FoundUnit> units = FindUnitSources(project, project_folder, options.unit_folders);

  // Starts from the errors of the project's own scan, so these block the outputs as well.
  int errors = scanned.error_count + ReportUnitConflicts(units, packages, print);
  int lines = scanned.line_count;
  for (const FoundUnit& unit : units) {
    const ScannedSource unit_source = ScanSource(unit.source_path, unit.display_name, settings);
    errors += unit_source.error_count;
    lines += unit_source.line_count;
    if (!options.quiet) print(unit.display_name + "(" + std::to_string(unit_source.line_count) + ")");
  }
  // The project's line comes after those of its units and counts the project file alone; the
  // summary's count covers both.
  if (!options.quiet) print(file_name + "(" + std::to_string(scanned.line_count) + ")");
  // Must stay ahead of WriteOutputs: a compile with errors leaves no new files behind.
  if (errors > 0) return false;

  WriteOutputs(PlanOutputs({project, source_path, lib_suffix, units}, options, identity));
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
  // Printed in quiet mode too; -Q drops just the per-file progress lines.
  print(Summary(lines, elapsed.count()));
  return true;
}

}  // namespace quaystone::dccsim
