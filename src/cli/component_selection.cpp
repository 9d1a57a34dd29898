/*
 * Applies the --only and --skip names to the component selections of the given IDEs. Names are
 * first turned into catalogue indexes, and those indexes then address each IDE's own component
 * list. This relies on both lists having the same order.
 */
#include "cli/component_selection.h"

#include "base/text.h"
#include "cli/cli_arguments.h"

namespace quaystone {
namespace {

std::size_t CatalogueIndex(const TDxProfile& profile, const std::string& name, const char* option) {
  const auto& entries = profile.Components();
  for (std::size_t index = 0; index < entries.size(); ++index) {
    if (SameText(entries[index]->ComponentName(), name)) return index;
  }
  std::string message = "unknown component \"" + name + "\" (" + option + "); the components are:";
  for (const auto& entry : entries) message += "\n  " + entry->ComponentName();
  // The first unknown name ends the lookup, so later ones are not reported.
  throw UsageError(message);
}

std::vector<std::size_t> CatalogueIndexes(const TDxProfile& profile, const std::vector<std::string>& names,
                                          const char* option) {
  std::vector<std::size_t> indexes;
  for (const std::string& name : names) indexes.push_back(CatalogueIndex(profile, name, option));
  return indexes;
}

}  // namespace

void SelectComponents(TDxInstaller& installer, const TDxIDEArray& IDEArray,
                      const std::vector<std::string>& only, const std::vector<std::string>& skip) {
  // Every name is checked before any state changes.
  const std::vector<std::size_t> ticked = CatalogueIndexes(installer.Profile(), only, "--only");
  const std::vector<std::size_t> unticked = CatalogueIndexes(installer.Profile(), skip, "--skip");
  for (TJclBorRADToolInstallation* IDE : IDEArray) {
    ComponentList& components = *installer.GetComponents(IDE);
    if (!only.empty()) {
      // Unticking comes before ticking because SetState can change related components too; the
      // other way round could undo a tick just made.
      for (const auto& component : components) component->SetState(dxcsNotInstall);
      for (std::size_t index : ticked) components[index]->SetState(dxcsInstall);
    }
    // Runs last, so --skip wins: a name given to both --only and --skip ends up unticked.
    for (std::size_t index : unticked) components[index]->SetState(dxcsNotInstall);
  }
}

}  // namespace quaystone
