/*
 * Decides which files a compile produces, with their paths and texts, and then writes them.
 * PlanOutputs only builds the list in memory, and WriteOutputs is the step that touches the output
 * files, so a plan can be made without leaving anything behind. PlanPackageFilePaths is separate
 * because the two package paths can be worked out without a built project. BuiltProject holds
 * references, so the project and its units must outlive the planning.
 */
#include "output_writer.h"

#include "compile_error.h"
#include "file_lookup.h"
#include "output_records.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace quaystone::dccsim {
namespace {

// The folder that a switch names (letter case ignored where it exists), or
// the default.
std::string OutputFolder(const std::string& switch_value, const std::string& default_folder) {
  if (switch_value.empty()) return default_folder;
  const std::string folder = ExcludeTrailingPathDelimiter(NativePath(switch_value));
  // A folder that does not exist keeps the name the switch gave it, so that WriteOutputs can name
  // it in its error.
  return ResolveExistingPath(folder).value_or(folder);
}

std::vector<std::string> UnitNames(const std::vector<FoundUnit>& units) {
  std::vector<std::string> names;
  for (const FoundUnit& unit : units) names.push_back(unit.unit.name);
  return names;
}

// These fields go into the symbol file, the binary, the .bpi and the import library alike.
// ReadPackageSymbols looks for the keys "platform" and "contains" when a later compile requires
// the package, so renaming either here would lose that information there.
RecordFields PackageFields(const BuiltProject& built, const CompilerIdentity& identity) {
  std::vector<std::string> requires_names;
  for (const RequiredPackage& required : built.project.requires_clause)
    requires_names.push_back(required.name);
  return {{"package", built.project.name},
          {"platform", identity.platform_name},
          {"requires", JoinWords(requires_names)},
          {"contains", JoinWords(UnitNames(built.units))},
          {"source", built.source_path},
          {"compiler", identity.compiler_version},
          {"description", built.project.description},
          {"usage", UsageText(built.project.usage)},
          {"libsuffix", built.lib_suffix}};
}

RecordFields UnitFields(const FoundUnit& unit, const BuiltProject& built, const CompilerIdentity& identity) {
  return {{"unit", unit.unit.name},
          {"source", unit.source_path},
          {"project", built.project.name},
          {"platform", identity.platform_name}};
}

}  // namespace

PackageFilePaths PlanPackageFilePaths(const std::string& source_path, const std::string& lib_suffix,
                                      const CompilerOptions& options) {
  const std::string source_folder = ExcludeTrailingPathDelimiter(ExtractFilePath(source_path));
  const std::string name = ChangeFileExt(ExtractFileName(source_path), "");
  // Only the binary carries the suffix: /p/Foo.dpk with suffix 290 and no output switches gives
  // /p/Foo.dcp and /p/Foo290.bpl.
  return {CombinePath(OutputFolder(options.dcp_output, source_folder), name + ".dcp"),
          CombinePath(OutputFolder(options.bpl_output, source_folder), name + lib_suffix + ".bpl")};
}

std::vector<OutputFile> PlanOutputs(const BuiltProject& built, const CompilerOptions& options,
                                    const CompilerIdentity& identity) {
  const std::string source_folder = ExcludeTrailingPathDelimiter(ExtractFilePath(built.source_path));
  const std::string name = ChangeFileExt(ExtractFileName(built.source_path), "");
  const bool package = built.project.kind == ProjectSource::Kind::Package;
  const bool cpp_units = options.package_cpp_outputs || options.unit_cpp_outputs;
  const std::string object_extension = identity.win64 ? ".o" : ".obj";

  std::vector<OutputFile> files;
  for (const FoundUnit& unit : built.units) {
    const RecordFields fields = UnitFields(unit, built, identity);
    const std::string unit_folder = ExcludeTrailingPathDelimiter(ExtractFilePath(unit.source_path));
    // Worked out before the C++ outputs because it is their default folder: with -NU set and -NH
    // not, the .hpp follows the .dcu and not the unit's source.
    const std::string dcu_folder = OutputFolder(options.dcu_output, unit_folder);
    files.push_back(
        {CombinePath(dcu_folder, unit.unit.name + ".dcu"), RecordText("dccsim compiled unit", fields)});
    if (cpp_units) {
      files.push_back({CombinePath(OutputFolder(options.hpp_output, dcu_folder), unit.unit.name + ".hpp"),
                       RecordText("dccsim C++ header", fields)});
      files.push_back(
          {CombinePath(OutputFolder(options.obj_output, dcu_folder), unit.unit.name + object_extension),
           RecordText("dccsim object file", fields)});
    }
  }

  // Programs and libraries leave here, so the package switches give them no .bpi or import
  // library, though their units can still have .hpp and object files.
  if (!package) {
    const std::string extension = built.project.kind == ProjectSource::Kind::Library ? ".dll" : ".exe";
    files.push_back({CombinePath(OutputFolder(options.exe_output, source_folder), name + extension),
                     RecordText("dccsim program", {{"program", built.project.name},
                                                   {"platform", identity.platform_name},
                                                   {"uses", JoinWords(UnitNames(built.units))},
                                                   {"source", built.source_path}})});
    return files;
  }

  const RecordFields fields = PackageFields(built, identity);
  const PackageFilePaths package_files = PlanPackageFilePaths(built.source_path, built.lib_suffix, options);
  if (options.package_cpp_outputs) {
    // The default comes from the planned .dcp path, so the .bpi follows -LN when -NB is not given.
    const std::string bpi_folder =
        OutputFolder(options.bpi_output, ExcludeTrailingPathDelimiter(ExtractFilePath(package_files.dcp)));
    files.push_back({CombinePath(bpi_folder, name + ".bpi"), RecordText("dccsim package import", fields)});
    files.push_back({CombinePath(bpi_folder, name + (identity.win64 ? ".a" : ".lib")),
                     RecordText("dccsim import library", fields)});
  }
  // The list's order is also the order of writing, and it decides which file an error names when
  // several folders are missing.
  files.push_back({package_files.dcp, RecordText("dccsim package symbols", fields)});
  files.push_back({package_files.bpl, RecordText("dccsim package binary", fields)});
  return files;
}

void WriteOutputs(const std::vector<OutputFile>& files) {
  // All folders are checked before the first write, so that a missing one leaves no partial
  // output. A path without a folder part is checked against the working folder.
  for (const OutputFile& file : files) {
    const std::string folder = ExtractFilePath(file.path);
    if (!DirectoryExists(folder.empty() ? "." : folder)) {
      throw CompileError("Fatal: F1039 Could not create output file '" + file.path + "'");
    }
  }
  for (const OutputFile& file : files) {
    try {
      WriteFileAtomically(file.path, file.text);
    } catch (const Error&) {
      // A failed write gives the same message as a missing folder. Files written earlier in this
      // loop stay on disk.
      throw CompileError("Fatal: F1039 Could not create output file '" + file.path + "'");
    }
  }
}

}  // namespace quaystone::dccsim
