#pragma once

namespace quaystone {

// The two runs of the installer that the command line starts.
enum class RunKind { Install, Uninstall };

}  // namespace quaystone
