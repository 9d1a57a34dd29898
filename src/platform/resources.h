#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quaystone {

// A resource embedded in the program at build time, found by name and type
// without regard to case; empty when there is none.
std::optional<std::string_view> FindResource(std::string_view name, std::string_view type);

// The program's fixed file version, as the version resource stores it: the
// most significant 32 bits hold major and minor, the least significant 32 bits
// release and build (16 bits each). Empty when there is no version resource.
struct FixedFileVersion {
  std::uint32_t file_version_ms = 0;
  std::uint32_t file_version_ls = 0;
};
std::optional<FixedFileVersion> ReadOwnFileVersion();

}  // namespace quaystone
