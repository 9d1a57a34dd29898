/*
 * Runs one package compile on its own thread and passes its output to whoever calls Follow. Run
 * adds lines to lines_ and at last stores the result or the exception; Follow takes the lines out
 * in batches until the end is marked. mutex_ guards this shared state, and changed_ announces new
 * lines and the end.
 */
#include "engine/compile_in_flight.h"

#include <utility>

namespace quaystone {

CompileInFlight::CompileInFlight(PackageCompile compile)
    : compile_(std::move(compile)), thread_([this] { Run(); }) {}

CompileInFlight::~CompileInFlight() { thread_.join(); }

void CompileInFlight::Run() {
  PackageCompileResult result;
  std::exception_ptr failure;
  try {
    result = RunPackageCompile(compile_, [this](const std::string& line) {
      {
        const std::lock_guard lock(mutex_);
        lines_.push_back(line);
      }
      changed_.notify_one();
    });
  } catch (...) {
    // An exception that left the thread's function would end the program, so it is kept for Follow
    // to raise again on its own thread.
    failure = std::current_exception();
  }
  {
    // Result, failure and end mark are set under one lock, so a follower that sees ended_ also
    // sees the outcome.
    const std::lock_guard lock(mutex_);
    result_ = std::move(result);
    failure_ = failure;
    ended_ = true;
  }
  changed_.notify_one();
}

PackageCompileResult CompileInFlight::Follow(const std::function<void(const std::string& line)>& on_line) {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return ended_ || !lines_.empty(); });
    // The lines and the end mark are read under the same lock. If ended is true, no line can come
    // after this batch; if the compile ends while the batch is being handed out, the next round
    // finds ended_ set and does not block.
    std::vector<std::string> lines = std::exchange(lines_, {});
    const bool ended = ended_;
    // The receivers run without the lock: the compile goes on meanwhile.
    lock.unlock();
    for (const std::string& line : lines) on_line(line);
    lock.lock();
    if (ended && lines_.empty()) break;
  }
  if (failure_) std::rethrow_exception(failure_);
  return result_;
}

}  // namespace quaystone
