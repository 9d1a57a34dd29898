#pragma once

#include <memory>
#include <vector>

#include "catalogue/catalogue_types.h"
#include "catalogue/dx_package.h"
#include "catalogue/dx_profile.h"

namespace quaystone {

// One catalogue component for one IDE: its packages as named for that IDE,
// its links to the components of the same IDE that it needs and that need it,
// and its selection state.
class TDxComponent {
 public:
  // Refers to Profile, which must outlive the component; the state starts at
  // dxcsInstall.
  explicit TDxComponent(const TDxComponentProfile& Profile) : FProfile(&Profile) {}
  TDxComponent(const TDxComponent&) = delete;
  TDxComponent& operator=(const TDxComponent&) = delete;

  const TDxComponentProfile& Profile() const { return *FProfile; }
  // Those of the required packages, then those of the optional ones, whether
  // their files exist or not.
  std::vector<std::unique_ptr<TDxPackage>>& Packages() { return packages_; }
  const std::vector<std::unique_ptr<TDxPackage>>& Packages() const { return packages_; }
  // The components that this one needs.
  std::vector<TDxComponent*>& ParentComponents() { return parent_components_; }
  const std::vector<TDxComponent*>& ParentComponents() const { return parent_components_; }
  // The components that need this one.
  std::vector<TDxComponent*>& SubComponents() { return sub_components_; }
  const std::vector<TDxComponent*>& SubComponents() const { return sub_components_; }

  TDxComponentState State() const { return FState; }
  // A final state (not found, not supported, missing) never changes. Selecting
  // a component selects what it needs; deselecting it deselects what needs it.
  void SetState(TDxComponentState Value);

  int GetExistsPackageCount() const;
  // Whether a component that this one needs is not found, not supported or missing.
  bool IsMissingDependents() const;

 private:
  const TDxComponentProfile* FProfile;
  std::vector<std::unique_ptr<TDxPackage>> packages_;
  std::vector<TDxComponent*> parent_components_;
  std::vector<TDxComponent*> sub_components_;
  TDxComponentState FState = dxcsInstall;
};

}  // namespace quaystone
