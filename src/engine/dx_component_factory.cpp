#include "engine/dx_component_factory.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "base/text.h"
#include "catalogue/catalogue_names.h"
#include "catalogue/package_source_names.h"
#include "engine/catalogue_package_files.h"
#include "engine/dx_installer.h"
#include "installations/folder_looks.h"
#include "platform/paths.h"

namespace quaystone {
namespace {

// For every package name (compared without regard to case), the positions of
// the components in the list that have a package of that name, in list
// order: nearly always one, kept without a vector of its own. The names are
// the packages' own, which outlive the map.
struct PackageOwner {
  std::size_t first;
  std::vector<std::size_t> more;
};
using PackageOwners = std::unordered_map<std::string_view, PackageOwner, TextHash, SameTextEqual>;

PackageOwners OwnersOfPackages(const ComponentList& List) {
  PackageOwners owners;
  std::size_t packages = 0;
  for (const auto& component : List) packages += component->Packages().size();
  owners.reserve(packages);
  for (std::size_t index = 0; index < List.size(); ++index) {
    for (const auto& package : List[index]->Packages()) {
      const auto [found, added] = owners.try_emplace(package->Name(), PackageOwner{index, {}});
      if (added) continue;
      PackageOwner& owner = found->second;
      if ((owner.more.empty() ? owner.first : owner.more.back()) != index) owner.more.push_back(index);
    }
  }
  return owners;
}

// The links of the component at position c to the other components of the
// list: a package of it that requires a package of another component makes that one a dependent
// component of that package and, for a required package, a parent of it. The
// other components are taken in list order, each once per package.
// required_owners is room that the calls share.
void LinkComponent(std::size_t c, ComponentList& List, const PackageOwners& owners,
                   std::vector<std::size_t>& required_owners) {
  TDxComponent& component = *List[c];
  // The component's links are made here alone, so a parent met for the first
  // time is in neither list yet; a set keeps that test cheap for components
  // with many parents or parents with many subcomponents.
  std::unordered_set<const TDxComponent*> parents;
  for (const auto& package : component.Packages()) {
    required_owners.clear();
    for (const std::string& name : package->Requires()) {
      const auto found = owners.find(std::string_view(name));
      if (found != owners.end()) {
        required_owners.push_back(found->second.first);
        required_owners.insert(required_owners.end(), found->second.more.begin(), found->second.more.end());
      }
    }
    std::sort(required_owners.begin(), required_owners.end());
    required_owners.erase(std::unique(required_owners.begin(), required_owners.end()), required_owners.end());
    package->DependentComponents().reserve(required_owners.size());
    for (std::size_t d : required_owners) {
      if (d == c) continue;
      TDxComponent* dependent = List[d].get();
      package->DependentComponents().push_back(dependent);
      if (package->Required() && parents.insert(dependent).second) {
        component.ParentComponents().push_back(dependent);
        dependent->SubComponents().push_back(&component);
      }
    }
  }
}

}  // namespace

void TDxComponentFactory::BuildComponentList(const TJclBorRADToolInstallation& IDE,
                                             ComponentList& List) const {
  List.clear();
  {
    const auto read_ahead =
        ReadCataloguePackagesAhead(FInstaller->Profile(), FInstaller->InstallFileDir(), IDE);
    const PackageSourceNames names(FInstaller->InstallFileDir(), IDE);
    for (const auto& entry : FInstaller->Profile().Components()) {
      List.push_back(BuildComponent(IDE, names, *entry));
    }
  }
  // Each component's state is decided right after its links, so a component
  // becomes missing only through a parent that stands before it.
  const PackageOwners owners = OwnersOfPackages(List);
  std::vector<std::size_t> required_owners;
  for (std::size_t index = 0; index < List.size(); ++index) {
    TDxComponent* component = List[index].get();
    LinkComponent(index, List, owners, required_owners);
    const std::string& name = component->Profile().ComponentName();
    // A package source that was read stands in the component's folder.
    if (component->GetExistsPackageCount() == 0 &&
        (!IsSafeComponentName(name) ||
         !FolderExists(TDxProfile::GetComponentDir(FInstaller->InstallFileDir(), name)))) {
      component->SetState(dxcsNotFound);
    } else if (component->GetExistsPackageCount() == 0) {
      component->SetState(dxcsNotSupported);
    } else if (component->IsMissingDependents()) {
      component->SetState(dxcsMissing);
    }
  }
}

std::unique_ptr<TDxComponent> TDxComponentFactory::BuildComponent(const TJclBorRADToolInstallation& IDE,
                                                                  const PackageSourceNames& Names,
                                                                  const TDxComponentProfile& Profile) const {
  auto component = std::make_unique<TDxComponent>(Profile);
  const bool safe_component_name = IsSafeComponentName(Profile.ComponentName());
  component->Packages().reserve(Profile.RequiredPackages().size() + Profile.OptionalPackages().size());
  BuildPackageList(*component, IDE, Names, safe_component_name, Profile.RequiredPackages(), true);
  BuildPackageList(*component, IDE, Names, safe_component_name, Profile.OptionalPackages(), false);
  return component;
}

void TDxComponentFactory::BuildPackageList(TDxComponent& Component, const TJclBorRADToolInstallation& IDE,
                                           const PackageSourceNames& Names, bool safe_component_name,
                                           const std::vector<std::string>& base_names,
                                           bool IsRequired) const {
  const std::string& component_name = Component.Profile().ComponentName();
  for (const std::string& base_name : base_names) {
    // Read once for the catalogue: with the Win32 compiler's symbols, since
    // every package is compiled for Win32.
    auto package = std::make_unique<TDxPackage>(Names.FullFileName(component_name, base_name), base_name,
                                                safe_component_name && IsSafePackageBaseName(base_name),
                                                TDxPackage::SymbolsOfSource([&IDE](const std::string& file) {
                                                  return IDE.SharedPackageCompileSymbols(file, bpWin32);
                                                }));
    package->SetRequired(IsRequired);
    Component.Packages().push_back(std::move(package));
  }
}

}  // namespace quaystone
