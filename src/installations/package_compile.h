#pragma once

#include <functional>
#include <string>

#include "platform/process.h"

namespace quaystone {

// A package compile made ready on the run's thread: the compiler's command,
// with its working folder, and the command line as the log shows it. A
// value, so that it can run on any thread.
struct PackageCompile {
  std::string package_name;  // the .dpk path
  std::string command_line;
  ProcessCommand command;
};

// How a compile ended: compiled when the compiler ran and exited with 0;
// message says why the compiler did not start or did not end by itself.
struct PackageCompileResult {
  bool compiled = false;
  std::string message;
};

// Runs the compiler with the package's .cfg set aside (the compiler would let
// its options override the command line's), handing each output line to
// on_line. Safe on any thread; compiles of the same package that overlap
// (Win32 and Win64) share one set-aside.
PackageCompileResult RunPackageCompile(const PackageCompile& compile,
                                       const std::function<void(const std::string& line)>& on_line);

}  // namespace quaystone
