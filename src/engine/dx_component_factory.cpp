#include "engine/dx_component_factory.h"

#include <algorithm>

#include "base/text.h"
#include "engine/dx_installer.h"
#include "platform/paths.h"

namespace quaystone {
namespace {

bool Requires(const TDxPackage& package, const std::string& name) {
  return std::any_of(package.Requires().begin(), package.Requires().end(),
                     [&](const std::string& required) { return SameText(required, name); });
}

template <typename T>
void AppendOnce(std::vector<T*>& list, T* item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

// The links of C to the other components of the list: a package of C that
// requires a package of D makes D a dependent component of that package and,
// for a required package, a parent of C.
void LinkComponent(TDxComponent& C, TDxComponentList& List) {
  for (const auto& P : C.Packages()) {
    for (const auto& D : List) {
      if (D.get() == &C) continue;
      for (const auto& Q : D->Packages()) {
        if (!Requires(*P, Q->Name())) continue;
        P->DependentComponents().push_back(D.get());
        if (P->Required()) {
          AppendOnce(C.ParentComponents(), D.get());
          AppendOnce(D->SubComponents(), &C);
        }
        break;
      }
    }
  }
}

}  // namespace

void TDxComponentFactory::BuildComponentList(const TJclBorRADToolInstallation& IDE,
                                             TDxComponentList& List) const {
  List.clear();
  for (const auto& entry : FInstaller->Profile().Components()) List.push_back(BuildComponent(IDE, *entry));
  // Each component's state is decided right after its links, so a component
  // becomes missing only through a parent that stands before it.
  for (const auto& C : List) {
    LinkComponent(*C, List);
    if (!DirectoryExists(
            TDxProfile::GetComponentDir(FInstaller->InstallFileDir(), C->Profile().ComponentName()))) {
      C->SetState(dxcsNotFound);
    } else if (C->GetExistsPackageCount() == 0) {
      C->SetState(dxcsNotSupported);
    } else if (C->IsMissingDependents()) {
      C->SetState(dxcsMissing);
    }
  }
}

std::unique_ptr<TDxComponent> TDxComponentFactory::BuildComponent(const TJclBorRADToolInstallation& IDE,
                                                                  const TDxComponentProfile& Profile) const {
  auto component = std::make_unique<TDxComponent>(Profile);
  BuildPackageList(*component, IDE, Profile.RequiredPackages(), true);
  BuildPackageList(*component, IDE, Profile.OptionalPackages(), false);
  return component;
}

void TDxComponentFactory::BuildPackageList(TDxComponent& Component, const TJclBorRADToolInstallation& IDE,
                                           const std::vector<std::string>& BaseNames, bool IsRequired) const {
  for (const std::string& base_name : BaseNames) {
    auto package = std::make_unique<TDxPackage>(TDxProfile::GetPackageFullFileName(
        FInstaller->InstallFileDir(), Component.Profile().ComponentName(), base_name, IDE));
    package->SetRequired(IsRequired);
    Component.Packages().push_back(std::move(package));
  }
}

}  // namespace quaystone
