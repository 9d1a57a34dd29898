#pragma once

#include <string>

#include "platform/file_io.h"

namespace quaystone {

// True when a test asked this step of an atomic write of target to fail
// (see FailNextAtomicWriteAt); the request is then used up. The caller then
// fails as if the system call of that step had failed.
bool TakeAtomicWriteFault(AtomicWriteStep step, const std::string& target);

}  // namespace quaystone
