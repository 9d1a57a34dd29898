#include <functional>

#include "base/text.h"
#include "installations/installation.h"
#include "platform/paths.h"

namespace quaystone {
namespace {

// The 64-bit IDE's lists have the 32-bit IDE's names with " x64" appended.
std::string ListSection(std::string_view name, IdeBitness ide) {
  return std::string(name) + (ide == IdeBitness::Ide64 ? " x64" : "");
}

// The paths in the 64-bit IDE's lists name Win64 binaries.
TJclBDSPlatform ListPlatform(IdeBitness ide) { return ide == IdeBitness::Ide64 ? bpWin64 : bpWin32; }
constexpr std::string_view kPackageCache = "Package Cache";

using LineWriter = std::function<void(const std::string&)>;

// A store that cannot be written raises its own error (naming the file or
// key), and it is not caught here: taken as a mere "failed" answer, it let an
// uninstall go on to delete the files of a package that was still registered.

// Deletes the values of the section whose names, with the IDE's variables
// expanded, are the binary's path, ignoring case. keep is a name left alone.
// Whether a list's value name is the binary's path.
bool NamesBinary(const std::string& name, const std::string& binary, const VariableExpander& variables) {
  return !name.empty() && SameText(variables.Expand(name), binary);
}

bool RemovePackageEntries(IdeUserSettings& config, std::string_view section, const std::string& binary,
                          const VariableExpander& variables, std::string_view keep = {}) {
  bool removed = false;
  for (const std::string& name : config.ValueNames(section)) {
    if (name == keep || !NamesBinary(name, binary, variables)) continue;
    if (config.DeleteValue(section, name)) removed = true;
  }
  return removed;
}

// The IDE keeps a cache entry per package binary (RAD Studio 2005 and later);
// a stale one would make it load the old package's state. Cleaning is ok when
// no entry for the binary is left, whether or not there was one.
void CleanPackageCache(IdeUserSettings& config, const std::string& binary, const LineWriter& write) {
  const std::string file_name = ExtractFileName(binary);
  write("Cleaning package cache for " + file_name);
  const std::string section = std::string(kPackageCache) + "\\" + file_name;
  config.DeleteSection(section);
  write(config.SectionExists(section) ? "Cleaning failed" : "Cleaning ok");
}

bool HasPackageCache(const TJclBorRADToolInstallation& ide) {
  return ide.RadToolKind() == brBorlandDevStudio && ide.IDEVersionNumber() > 2;
}

}  // namespace

bool TJclBorRADToolInstallation::RegisterPackage(const std::string& PackageName, const std::string& BPLPath,
                                                 const std::string& Description, IdeBitness ide) {
  const LineWriter write = [this](const std::string& line) { WriteOutput(line); };
  // Named with the suffix that the compile for the list's platform applied.
  const std::string binary = PackageBinaryFileName(PackageName, BPLPath, ListPlatform(ide));
  if (HasPackageCache(*this)) CleanPackageCache(ConfigData(), binary, write);

  WriteOutput("Registering package " + binary);
  // An entry for a file that the compiler did not write would make the IDE
  // complain at every start and leave the components out.
  if (!FileExists(binary)) {
    WriteOutput("The package binary " + binary + " does not exist");
    WriteOutput("Registration failed");
    return false;
  }
  const std::string description =
      Description.empty() ? ChangeFileExt(ExtractFileName(binary), "") : Description;
  const VariableExpander variables = Variables(ListPlatform(ide));
  const std::string known = ListSection("Known Packages", ide);
  IdeUserSettings& config = ConfigData();
  // The same binary under another spelling, or disabled, would keep the IDE
  // from loading this entry.
  RemovePackageEntries(config, known, binary, variables, binary);
  RemovePackageEntries(config, ListSection("Disabled Packages", ide), binary, variables);
  config.WriteString(known, binary, description);
  const bool registered =
      config.ValueExists(known, binary) && config.ReadString(known, binary) == description;
  WriteOutput(registered ? "Registration ok" : "Registration failed");
  RefreshIdePackages();
  return registered;
}

bool TJclBorRADToolInstallation::PackageRegistered(const std::string& BinaryFileName, IdeBitness ide) const {
  const VariableExpander variables = Variables(ListPlatform(ide));
  const std::string binary = variables.Expand(BinaryFileName);
  for (const std::string_view list : {"Known Packages", "Disabled Packages"}) {
    const std::string section = ListSection(list, ide);
    for (const std::string& name : ConfigData().ValueNames(section)) {
      if (NamesBinary(name, binary, variables)) return true;
    }
  }
  return false;
}

bool TJclBorRADToolInstallation::UnregisterPackage(const std::string& BinaryFileName, IdeBitness ide) {
  const LineWriter write = [this](const std::string& line) { WriteOutput(line); };
  if (HasPackageCache(*this)) CleanPackageCache(ConfigData(), BinaryFileName, write);

  WriteOutput("Removing from registry package " + BinaryFileName);
  const VariableExpander variables = Variables(ListPlatform(ide));
  const std::string binary = variables.Expand(BinaryFileName);
  IdeUserSettings& config = ConfigData();
  const bool known = RemovePackageEntries(config, ListSection("Known Packages", ide), binary, variables);
  const bool disabled =
      RemovePackageEntries(config, ListSection("Disabled Packages", ide), binary, variables);
  const bool removed = known || disabled;
  WriteOutput(removed ? "Unregistration ok" : "Unregistration failed");
  RefreshIdePackages();
  return removed;
}

}  // namespace quaystone
