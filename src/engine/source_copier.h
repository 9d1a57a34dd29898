#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/source_copies.h"

namespace quaystone {

// Makes a run's copy steps on a thread of its own, one after the other,
// while the run's thread starts and reports compiles; it waits only where a
// copy would replace an earlier copy's file, until Release.
class SourceCopier {
 public:
  struct Progress {
    std::size_t made = 0;  // the copies made, in order
    bool failed = false;   // the copy after them raised an error (SourceCopies::Failure)
    bool held = false;     // the copy after them waits for Release
  };

  // on_change runs on the copier's thread after each copy made, failed or
  // held; copies must outlive the copier.
  SourceCopier(SourceCopies& copies, std::function<void()> on_change);
  // Lets the copy under way end; none begins after it.
  ~SourceCopier();
  SourceCopier(const SourceCopier&) = delete;
  SourceCopier& operator=(const SourceCopier&) = delete;

  Progress Now() const;
  // The held copy may replace the earlier copies' files.
  void Release();
  // No copy begins after the one under way.
  void Cancel();

 private:
  void Work();

  SourceCopies& copies_;
  std::function<void()> on_change_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  Progress progress_;
  bool released_ = false;
  bool cancelled_ = false;
  std::thread thread_;  // last: starts once the rest is set up
};

}  // namespace quaystone
