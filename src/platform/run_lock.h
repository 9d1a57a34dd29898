#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "base/error.h"
#include "platform/file_lock.h"
#include "platform/registry.h"

namespace quaystone {

// Raised when a run cannot start because another run holds the run lock; the
// message names the holder's process where it is known. The front ends answer
// it as bad input: nothing has been changed.
class RunLockTaken : public Error {
 public:
  RunLockTaken(const std::string& message, std::optional<std::uint32_t> holder)
      : Error(message), holder_(holder) {}
  std::optional<std::uint32_t> holder() const { return holder_; }

 private:
  std::optional<std::uint32_t> holder_;
};

// Takes the lock that a run which changes the machine of registry (install,
// uninstall, restore) holds from its start to its end, so that two runs never
// interleave their changes. Raises RunLockTaken when another run holds it.
std::unique_ptr<FileLock> TakeRunLock(const Registry& registry);

}  // namespace quaystone
