#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "installations/package_compile.h"

namespace quaystone {

// One compile run on a thread of its own, so that the run's thread can write
// what came before it meanwhile; its output lines wait until the run's
// thread follows it.
class CompileInFlight {
 public:
  explicit CompileInFlight(PackageCompile compile);
  // Waits for the compile to end (a compile is never cut short); its lines
  // that nobody followed are dropped.
  ~CompileInFlight();
  CompileInFlight(const CompileInFlight&) = delete;
  CompileInFlight& operator=(const CompileInFlight&) = delete;

  const PackageCompile& Compile() const { return compile_; }
  // Hands on_line every output line, those that came so far at once and the
  // rest as they come, until the compile has ended; its result. Raises what
  // running the compile raised.
  PackageCompileResult Follow(const std::function<void(const std::string& line)>& on_line);

 private:
  void Run();

  const PackageCompile compile_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
  bool ended_ = false;
  PackageCompileResult result_;
  std::exception_ptr failure_;
  std::thread thread_;  // last: starts once the rest is set up
};

}  // namespace quaystone
