#pragma once

#include "platform/file_io.h"

namespace quaystone {

// True when a test asked this step of an atomic write to fail (see
// FailNextAtomicWriteAt); the request is then used up. The caller then fails
// as if the system call of that step had failed.
bool TakeAtomicWriteFault(AtomicWriteStep step);

}  // namespace quaystone
