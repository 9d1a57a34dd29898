/*
 * Makes the copies on a worker thread that shares its progress and flags with the callers under
 * one mutex. Work reads the flags under the lock, copies without it, then stores the outcome and
 * calls on_change_. Release and Cancel set a flag and wake the worker, which otherwise sleeps
 * while a copy is held.
 */
#include "engine/source_copier.h"

#include <utility>

namespace quaystone {

SourceCopier::SourceCopier(SourceCopies& copies, std::function<void()> on_change)
    : copies_(copies), on_change_(std::move(on_change)), thread_([this] { Work(); }) {}

SourceCopier::~SourceCopier() {
  // Must come before the join: a worker waiting on a held copy would otherwise never end.
  Cancel();
  thread_.join();
}

SourceCopier::Progress SourceCopier::Now() const {
  const std::lock_guard lock(mutex_);
  return progress_;
}

void SourceCopier::Release() {
  {
    const std::lock_guard lock(mutex_);
    if (!progress_.held) return;
    progress_.held = false;
    released_ = true;
  }
  changed_.notify_one();
}

void SourceCopier::Cancel() {
  {
    const std::lock_guard lock(mutex_);
    cancelled_ = true;
  }
  changed_.notify_one();
}

void SourceCopier::Work() {
  for (;;) {
    std::size_t index = 0;
    bool may_replace = false;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return cancelled_ || !progress_.held; });
      if (cancelled_ || progress_.made == copies_.Count()) return;
      // The count of copies made is also the index of the next one. It grows only on Copied, so a
      // held copy is tried again under the same index.
      index = progress_.made;
      // Taking the permission resets it, so one Release serves one attempt and a later conflicting
      // copy is held again.
      may_replace = std::exchange(released_, false);
    }
    const CopyOutcome outcome = copies_.Make(index, may_replace);
    {
      const std::lock_guard lock(mutex_);
      if (outcome == CopyOutcome::Copied) ++progress_.made;
      progress_.held = outcome == CopyOutcome::WouldReplace;
      progress_.failed = outcome == CopyOutcome::Failed;
    }
    // Called with the lock given up, so that on_change_ may itself call Now, Release or Cancel.
    on_change_();
    if (outcome == CopyOutcome::Failed) return;
  }
}

}  // namespace quaystone
