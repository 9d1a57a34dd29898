/*
 * Measures how the time to read a component profile and to build an IDE's component list grows
 * with the number of components. RunCatalogueBenchmark starts the given program once per size;
 * that process calls MeasureCatalogueSize, prints the result through CatalogueSizeLine, and the
 * parent turns the line back into figures. The measurement writes a made-up profile and a matching
 * tree of package sources, whose names both come from the component's index. Setting up files is
 * kept out of the timed stretches, and the results are checked so that a partial load does not
 * pass for a fast one.
 */
#include "catalogue_benchmark.h"

#include <fstream>
#include <sstream>
#include <string>

#include "base/error.h"
#include "catalogue/dx_profile.h"
#include "engine/dx_installer.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "sandbox_machine.h"
#include "stopwatch.h"
#include "util/file_routines.h"

namespace quaystone::bench {
namespace {

std::string ComponentName(std::size_t index) { return "Component " + std::to_string(index); }
std::string RuntimeBaseName(std::size_t index) { return "qsPack" + std::to_string(index); }

// Component 1 becomes the section [Component 1] with the packages qsPack1 and dclqsPack1 and
// IsBase = 0; only component 0 has IsBase = 1. WriteVendorTree has to use the same names, or the
// listed packages would have no files.
std::string ProfileText(std::size_t components) {
  std::string text = "; a catalogue made by the benchmark\r\n";
  for (std::size_t index = 0; index < components; ++index) {
    text += "\r\n[" + ComponentName(index) + "]\r\nRequiredPackages = " + RuntimeBaseName(index) + ", dcl" +
            RuntimeBaseName(index) + "\r\nIsBase = " + (index == 0 ? "1" : "0") + "\r\n";
  }
  return text;
}

// rtl always comes first, so each further name can bring its own comma and an empty list still
// gives a complete clause.
std::string PackageText(const std::string& name, const std::vector<std::string>& requires_names) {
  std::string text = "package " + name + ";\r\n\r\n{$R *.res}\r\n{$RUNONLY}\r\n\r\nrequires\r\n  rtl";
  for (const std::string& required : requires_names) text += ",\r\n  " + required;
  return text + ";\r\n\r\nend.\r\n";
}

// Binary mode keeps the \r\n line ends as they are in the text. The flush brings out a failed
// write here, as the stream's destructor would not report it.
void WriteTextFile(const std::string& file_name, const std::string& text) {
  if (!ForceDirectories(ExtractFilePath(file_name))) throw Error("Cannot create the folder of " + file_name);
  std::ofstream file(ToFsPath(file_name), std::ios::binary);
  file << text;
  if (!file.flush()) throw Error("Cannot write " + file_name);
}

// The vendor tree for the catalogue: both packages of every component for the IDE.
std::size_t WriteVendorTree(const std::string& folder, std::size_t components,
                            const TJclBorRADToolInstallation& ide) {
  std::size_t files = 0;
  for (std::size_t index = 0; index < components; ++index) {
    const std::string runtime = RuntimeBaseName(index);
    std::vector<std::string> requires_names;
    // Component 0 requires no other, component 1 only the first, component 2 the first and
    // component 1. The second test starts at 2 because for component 1 the one before it is the
    // first, which would be named twice.
    if (index > 0) requires_names.push_back(TDxProfile::GetPackageName(RuntimeBaseName(0), ide));
    if (index > 1) requires_names.push_back(TDxProfile::GetPackageName(RuntimeBaseName(index - 1), ide));
    const std::string runtime_name = TDxProfile::GetPackageName(runtime, ide);
    WriteTextFile(TDxProfile::GetPackageFullFileName(folder, ComponentName(index), runtime, ide),
                  PackageText(runtime_name, requires_names));
    WriteTextFile(TDxProfile::GetPackageFullFileName(folder, ComponentName(index), "dcl" + runtime, ide),
                  PackageText(TDxProfile::GetPackageName("dcl" + runtime, ide), {"designide", runtime_name}));
    files += 2;
  }
  return files;
}

}  // namespace

CatalogueSize MeasureCatalogueSize(const WorkFolder& work, std::size_t components) {
  const std::string name = "catalogue-" + std::to_string(components);
  SandboxOptions options;
  options.root = work.Below(name);
  options.ides = {SandboxIde{SandboxIde::RadStudio102, false, false, {}}};
  options.vendor_tree = false;
  SandboxMachine machine(options);
  // Written before the profile and the installer are constructed, since both are timed on reading
  // it.
  WriteTextFile(TDxProfile::GetCustomProfileFileName(), ProfileText(components));

  CatalogueSize figures;
  figures.components = components;
  {
    // The block ends the life of this profile before the list is timed. Its component count is
    // checked only after the time was taken.
    const Stopwatch profile;
    const TDxProfile loaded;
    figures.profile_seconds = profile.Seconds();
    if (loaded.Components().size() != components) throw Error("The benchmark's profile did not read in full");
  }
  const Stopwatch list;
  TDxInstaller installer(machine.MachineRegistry());
  // Taken at once, because the vendor tree can be written only when the installer has supplied its
  // IDE. That writing falls between the two stopwatches, and list_seconds adds up the two timed
  // stretches.
  const double installer_seconds = list.Seconds();
  const std::string vendor_folder = work.Below(name + "-vendor");
  figures.package_files = WriteVendorTree(vendor_folder, components, *installer.IDEs().Installations(0));
  const Stopwatch build;
  installer.SetInstallFileDir(vendor_folder);
  figures.list_seconds = installer_seconds + build.Seconds();
  const ComponentList& list_built = *installer.GetComponents(installer.IDEs().Installations(0));
  // With 10000 components the first must have 9999 subcomponents. The empty test comes first, as
  // front() needs an element.
  if (list_built.empty() || list_built.front()->SubComponents().size() + 1 != components) {
    throw Error("The benchmark's component list is not linked as its profile says");
  }
  const Stopwatch raw;
  for (const auto& component : list_built) {
    for (const auto& package : component->Packages()) ReadFileBytes(package->FullFileName());
  }
  figures.raw_seconds = raw.Seconds();
  return figures;
}

std::string CatalogueSizeLine(const CatalogueSize& size) {
  std::ostringstream line;
  // 17 significant digits bring a double through text and back unchanged.
  line.precision(17);
  line << "catalogue size " << size.components << " " << size.package_files << " " << size.profile_seconds
       << " " << size.list_seconds << " " << size.raw_seconds;
  return line.str();
}

// Reads the fields in the order in which CatalogueSizeLine writes them, so the two must change
// together.
CatalogueSize ParseCatalogueSizeLine(const std::string& line) {
  std::istringstream fields(line);
  std::string catalogue;
  std::string size_word;
  CatalogueSize size;
  if (!(fields >> catalogue >> size_word >> size.components >> size.package_files >> size.profile_seconds >>
        size.list_seconds >> size.raw_seconds) ||
      catalogue != "catalogue" || size_word != "size") {
    throw Error("The catalogue benchmark's process printed \"" + line + "\" instead of its figures");
  }
  return size;
}

std::vector<CatalogueSize> RunCatalogueBenchmark(const WorkFolder& work, const std::string& program,
                                                 const std::vector<std::size_t>& sizes) {
  std::vector<CatalogueSize> figures;
  for (std::size_t components : sizes) {
    ProcessCommand command;
    command.program = program;
    command.arguments = {"--catalogue-size", std::to_string(components), "--work-dir",
                         work.Below("catalogue-" + std::to_string(components) + "-process")};
    // Passed on because the process has a work folder object of its own, which would otherwise
    // remove its sandbox.
    if (work.Kept()) command.arguments.push_back("--keep");
    std::string last_line;
    std::string errors;
    const ProcessResult result = RunProcess(command, [&](const std::string& line, ProcessStream stream) {
      if (stream == ProcessStream::StandardOutput) {
        // Each output line replaces the one before, so the last one is left for parsing; error
        // lines are all kept for the message below.
        last_line = line;
      } else {
        errors += line + "\n";
      }
    });
    if (!result.Succeeded()) {
      throw Error("The catalogue benchmark's process for " + std::to_string(components) +
                  " components failed: " + (result.message.empty() ? errors : result.message));
    }
    figures.push_back(ParseCatalogueSizeLine(last_line));
  }
  return figures;
}

}  // namespace quaystone::bench
