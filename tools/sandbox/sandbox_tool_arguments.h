#pragma once

#include <string>
#include <vector>

#include "base/error.h"
#include "sandbox/sandbox.h"

namespace quaystone {

// A command line that the sandbox tool cannot act on; its message says what
// is wrong with it.
class SandboxUsageError : public Error {
 public:
  using Error::Error;
};

// What the sandbox tool's command line asks for.
struct SandboxToolRequest {
  bool help = false;
  std::string folder;
  std::vector<SandboxIde> ides = StandardSandboxIdes();
  std::vector<std::string> failing_packages;
  bool force = false;
};

// The tool's arguments (without the program name); raises a SandboxUsageError.
SandboxToolRequest ParseSandboxToolArguments(const std::vector<std::string>& arguments);

// The IDEs of an --ide list such as "d7,xe2+win64,10.2-cpp"; raises a
// SandboxUsageError.
std::vector<SandboxIde> ParseSandboxIdeList(const std::string& list);

// "RAD Studio 10.2 (Win64, C++Builder)".
std::string DescribeSandboxIde(const SandboxIde& ide);

// The --help text.
std::string SandboxToolHelp();

}  // namespace quaystone
