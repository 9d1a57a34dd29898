#include "platform/registry.h"

namespace quaystone {

RegistryBatch::~RegistryBatch() {
  if (!registry_) return;
  try {
    registry_->EndBatch();
  } catch (...) {
    // Only reached while another exception leaves the scope: that one goes on.
  }
}

void RegistryBatch::Commit() {
  Registry* registry = registry_;
  registry_ = nullptr;
  if (registry) registry->EndBatch();
}

}  // namespace quaystone
