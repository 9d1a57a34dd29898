#pragma once

#include <string>
#include <string_view>

#include "sandbox/sandbox.h"

namespace quaystone {

// The text as one word for a POSIX shell: in single quotes, each single quote
// written as '\''; nothing inside is expanded.
std::string ShellQuoted(std::string_view text);

// The export lines that point Quaystone at the sandbox: QUAYSTONE_REGISTRY
// and APPDATA.
std::string SandboxEnvironmentLines(const Sandbox& sandbox);

}  // namespace quaystone
