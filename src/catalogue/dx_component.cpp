/*
 * Spreads selection changes along the links between components and answers questions about their
 * packages and direct parents.
 */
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
    // A parent in a final state ignores this call, so a component can stand at dxcsInstall while
    // something it needs is missing; IsMissingDependents tells that case, for direct parents only.
    for (TDxComponent* parent : parent_components_) parent->SetState(dxcsInstall);
  } else if (Value == dxcsNotInstall) {
    for (TDxComponent* sub : sub_components_) sub->SetState(dxcsNotInstall);
  }
}

int TDxComponent::GetExistsPackageCount() const {
  return static_cast<int>(
      std::ranges::count_if(packages_, [](const auto& package) { return package->Exists(); }));
}

bool TDxComponent::IsMissingDependents() const {
  return std::ranges::any_of(parent_components_,
                             [](const TDxComponent* parent) { return IsFinalState(parent->State()); });
}

}  // namespace quaystone
