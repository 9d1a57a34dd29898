#include <functional>

#include "base/error.h"
#include "base/text.h"
#include "installations/installation.h"
#include "installations/package_source.h"
#include "platform/paths.h"

namespace quaystone {
namespace {

constexpr std::string_view kKnownPackages = "Known Packages";
constexpr std::string_view kDisabledPackages = "Disabled Packages";
constexpr std::string_view kPackageCache = "Package Cache";

using LineWriter = std::function<void(const std::string&)>;

// Runs a change of the IDE's settings; a store that cannot be written counts
// as a failed change, reported with the store's own message.
bool Changed(const LineWriter& write, const std::function<bool()>& change) {
  try {
    return change();
  } catch (const Error& error) {
    write(error.what());
    return false;
  }
}

// Deletes the values of the section whose names, with the IDE's variables
// expanded, are the binary's path, ignoring case. keep is a name left alone.
bool RemovePackageEntries(IdeUserSettings& config, std::string_view section, const std::string& binary,
                          const VariableExpander& variables, std::string_view keep = {}) {
  bool removed = false;
  for (const std::string& name : config.ValueNames(section)) {
    if (name.empty() || name == keep || !SameText(variables.Expand(name), binary)) continue;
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
  const bool cleaned = Changed(write, [&] {
    config.DeleteSection(section);
    return !config.SectionExists(section);
  });
  write(cleaned ? "Cleaning ok" : "Cleaning failed");
}

bool HasPackageCache(const TJclBorRADToolInstallation& ide) {
  return ide.RadToolKind() == brBorlandDevStudio && ide.IDEVersionNumber() > 2;
}

}  // namespace

bool TJclBorRADToolInstallation::RegisterPackage(const std::string& PackageName, const std::string& BPLPath,
                                                 const std::string& Description) {
  const LineWriter write = [this](const std::string& line) { WriteOutput(line); };
  const LibSuffix suffix = ReadLibSuffix(PackageName);
  const std::string binary =
      IncludeTrailingPathDelimiter(BPLPath) + ChangeFileExt(ExtractFileName(PackageName), "") +
      (suffix.automatic ? PackageVersionOfTag(IDEVersionNumberStr()) : suffix.text) + ".bpl";
  if (HasPackageCache(*this)) CleanPackageCache(ConfigData(), binary, write);

  WriteOutput("Registering package " + binary);
  const std::string description =
      Description.empty() ? ChangeFileExt(ExtractFileName(binary), "") : Description;
  const VariableExpander variables = Variables(bpWin32);
  IdeUserSettings& config = ConfigData();
  const bool registered = Changed(write, [&] {
    // The same binary under another spelling, or disabled, would keep the
    // IDE from loading this entry.
    RemovePackageEntries(config, kKnownPackages, binary, variables, binary);
    RemovePackageEntries(config, kDisabledPackages, binary, variables);
    config.WriteString(kKnownPackages, binary, description);
    return config.ValueExists(kKnownPackages, binary) &&
           config.ReadString(kKnownPackages, binary) == description;
  });
  WriteOutput(registered ? "Registration ok" : "Registration failed");
  RefreshIdePackages();
  return registered;
}

bool TJclBorRADToolInstallation::UnregisterPackage(const std::string& BinaryFileName) {
  const LineWriter write = [this](const std::string& line) { WriteOutput(line); };
  if (HasPackageCache(*this)) CleanPackageCache(ConfigData(), BinaryFileName, write);

  WriteOutput("Removing from registry package " + BinaryFileName);
  const VariableExpander variables = Variables(bpWin32);
  const std::string binary = variables.Expand(BinaryFileName);
  IdeUserSettings& config = ConfigData();
  const bool removed = Changed(write, [&] {
    const bool known = RemovePackageEntries(config, kKnownPackages, binary, variables);
    const bool disabled = RemovePackageEntries(config, kDisabledPackages, binary, variables);
    return known || disabled;
  });
  WriteOutput(removed ? "Unregistration ok" : "Unregistration failed");
  RefreshIdePackages();
  return removed;
}

}  // namespace quaystone
