#pragma once

#include <filesystem>
#include <system_error>

#include "platform/paths.h"
#include "support/temp_dir.h"

namespace quaystone::testing {

// Whether this system lets a test create symbolic links (Wine cannot, nor
// can Windows without developer mode or the privilege).
inline bool SymbolicLinksWork() {
  const TempDir dir;
  std::error_code error;
  std::filesystem::create_directory_symlink(ToFsPath(dir.path()), ToFsPath(dir / "link"), error);
  return !error;
}

}  // namespace quaystone::testing
