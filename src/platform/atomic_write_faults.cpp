#include "platform/atomic_write_faults.h"

#include <atomic>

namespace quaystone {
namespace {
std::atomic<AtomicWriteStep> failing_step{AtomicWriteStep::None};
}

bool TakeAtomicWriteFault(AtomicWriteStep step) {
  AtomicWriteStep expected = step;
  return failing_step.compare_exchange_strong(expected, AtomicWriteStep::None);
}

void FailNextAtomicWriteAt(AtomicWriteStep step) { failing_step.store(step); }

}  // namespace quaystone
