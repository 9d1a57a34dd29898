/*
 * Counts the steps of a run in advance, from the catalogue's packages and the current selections.
 * The selections must therefore be final before the count.
 */
#include "cli/package_steps.h"

namespace quaystone {

int CountPackageSteps(TDxInstaller& installer, const TDxIDEArray& IDEArray, RunKind kind) {
  constexpr int kPlatforms = 2;  // Win32, then Win64
  int catalogue_packages = 0;
  for (const auto& entry : installer.Profile().Components()) {
    catalogue_packages +=
        static_cast<int>(entry->RequiredPackages().size() + entry->OptionalPackages().size() +
                         entry->OutdatedPackages().size());
  }
  int steps = 0;
  for (TJclBorRADToolInstallation* IDE : IDEArray) {
    steps += kPlatforms * catalogue_packages;
    // With 10 catalogue packages and 2 IDEs, an uninstall counts 2 * 2 * 10 = 40; an install with
    // 3 packages selected in each IDE adds 2 * 2 * 3 = 12.
    if (kind != RunKind::Install) continue;
    for (const auto& component : *installer.GetComponents(IDE)) {
      if (component->State() == dxcsInstall)
        steps += kPlatforms * static_cast<int>(component->Packages().size());
    }
  }
  return steps;
}

}  // namespace quaystone
