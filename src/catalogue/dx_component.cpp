#include "catalogue/dx_component.h"

#include <algorithm>

namespace quaystone {
namespace {

bool IsFinalState(TDxComponentState State) {
  return State == dxcsNotFound || State == dxcsNotSupported || State == dxcsMissing;
}

}  // namespace

void TDxComponent::SetState(TDxComponentState Value) {
  if (Value == FState || IsFinalState(FState)) return;
  // Taking the state before passing it on ends the walk at a cycle of links.
  FState = Value;
  if (Value == dxcsInstall) {
    for (TDxComponent* parent : FParentComponents) parent->SetState(dxcsInstall);
  } else if (Value == dxcsNotInstall) {
    for (TDxComponent* sub : FSubComponents) sub->SetState(dxcsNotInstall);
  }
}

int TDxComponent::GetExistsPackageCount() const {
  return static_cast<int>(
      std::ranges::count_if(FPackages, [](const auto& package) { return package->Exists(); }));
}

bool TDxComponent::IsMissingDependents() const {
  return std::ranges::any_of(FParentComponents,
                             [](const TDxComponent* parent) { return IsFinalState(parent->State()); });
}

}  // namespace quaystone
