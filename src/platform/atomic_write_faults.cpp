/*
 * Keeps one pending request to let a step of an atomic write fail: FailNextAtomicWriteAt sets it,
 * replacing any earlier one, and TakeAtomicWriteFault uses it up.
 */
#include "platform/atomic_write_faults.h"

#include <atomic>
#include <mutex>

namespace quaystone {
namespace {
std::atomic<AtomicWriteStep> failing_step{AtomicWriteStep::None};
// The file whose write fails; empty: the next file written.
std::mutex failing_file_mutex;
std::string failing_file;
}  // namespace

bool TakeAtomicWriteFault(AtomicWriteStep step, const std::string& target) {
  if (failing_step.load() != step) return false;
  {
    const std::lock_guard lock(failing_file_mutex);
    if (!failing_file.empty() && failing_file != target) return false;
  }
  AtomicWriteStep expected = step;
  // When several threads get this far, the exchange succeeds for one of them only.
  return failing_step.compare_exchange_strong(expected, AtomicWriteStep::None);
}

void FailNextAtomicWriteAt(AtomicWriteStep step, std::string_view only_file) {
  {
    const std::lock_guard lock(failing_file_mutex);
    failing_file = std::string(only_file);
  }
  // Stored after the file name, so that a thread that sees the new step also finds its file.
  failing_step.store(step);
}

}  // namespace quaystone
