/*
 * Finds the folder by trying two per-user registry values in a fixed order and taking the first
 * that is not empty. DefaultProjectsFolder builds on FindDefaultProjectsFolder and turns its
 * nullopt into an Error, with MissingProjectsFolderSettings supplying the reason.
 */
#include "installations/default_projects_folder.h"

#include "base/error.h"
#include "installations/installation.h"
#include "platform/paths.h"

namespace quaystone {
namespace {

// Where Windows records the user's documents folder ("My Documents").
constexpr const char* kShellFoldersKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

}  // namespace

std::optional<std::string> FindDefaultProjectsFolder(const TJclBorRADToolInstallation& IDE,
                                                     const Registry& registry) {
  const std::string configured = IDE.ConfigData().ReadString("Globals", "DefaultProjectsDirectory");
  // ReadString gives "" both for a missing and for a blank value, so either one leads on to the
  // documents folder.
  if (!configured.empty()) return configured;
  const auto documents = registry.ReadValue(RegistryHive::CurrentUser, kShellFoldersKey, "Personal");
  if (!documents || documents->text.empty()) return std::nullopt;
  // "C:\Docs" gives "C:\Docs\Borland Studio Projects". Whether that folder exists is not checked
  // here.
  return IncludeTrailingPathDelimiter(documents->text) + "Borland Studio Projects";
}

std::string MissingProjectsFolderSettings(const TJclBorRADToolInstallation& IDE) {
  return "neither the value \"DefaultProjectsDirectory\" of HKEY_CURRENT_USER\\" +
         IDE.ConfigData().KeyPath() + "\\Globals nor the value \"Personal\" of HKEY_CURRENT_USER\\" +
         kShellFoldersKey + " is set";
}

std::string DefaultProjectsFolder(const TJclBorRADToolInstallation& IDE, const Registry& registry) {
  if (auto folder = FindDefaultProjectsFolder(IDE, registry)) return *folder;
  throw Error("cannot find the default projects folder of " + IDE.Name() + ": " +
              MissingProjectsFolderSettings(IDE));
}

}  // namespace quaystone
