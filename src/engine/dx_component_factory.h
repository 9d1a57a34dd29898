#pragma once

#include "catalogue/dx_component.h"
#include "catalogue/package_source_names.h"
#include "engine/installer_types.h"
#include "installations/installation.h"

namespace quaystone {

class TDxInstaller;

// Builds one IDE's component list for the installer's profile and
// installation file directory: one component per profile entry with its
// packages for that IDE, linked through the packages' requires clauses, each
// with its first state.
class TDxComponentFactory {
 public:
  explicit TDxComponentFactory(const TDxInstaller& Installer) : FInstaller(&Installer) {}

  const TDxInstaller& Installer() const { return *FInstaller; }

  // Empties List and fills it anew for IDE. An existing package source that
  // cannot be read raises an Error naming it, leaving the list partly filled.
  void BuildComponentList(const TJclBorRADToolInstallation& IDE, ComponentList& List) const;

 private:
  std::unique_ptr<TDxComponent> BuildComponent(const TJclBorRADToolInstallation& IDE,
                                               const PackageSourceNames& Names,
                                               const TDxComponentProfile& Profile) const;
  void BuildPackageList(TDxComponent& Component, const TJclBorRADToolInstallation& IDE,
                        const PackageSourceNames& Names, bool safe_component_name,
                        const std::vector<std::string>& base_names, bool IsRequired) const;

  const TDxInstaller* FInstaller;
};

}  // namespace quaystone
