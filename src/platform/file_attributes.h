#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quaystone {

// File attribute bits, with the values that Windows gives them.
inline constexpr std::uint32_t kAttrReadOnly = 0x0001;
inline constexpr std::uint32_t kAttrHidden = 0x0002;
inline constexpr std::uint32_t kAttrSysFile = 0x0004;
inline constexpr std::uint32_t kAttrVolumeId = 0x0008;
inline constexpr std::uint32_t kAttrDirectory = 0x0010;
inline constexpr std::uint32_t kAttrArchive = 0x0020;
inline constexpr std::uint32_t kAttrDevice = 0x0040;
inline constexpr std::uint32_t kAttrNormal = 0x0080;
inline constexpr std::uint32_t kAttrTemporary = 0x0100;
inline constexpr std::uint32_t kAttrReparsePoint = 0x0400;  // symbolic link or junction
inline constexpr std::uint32_t kAttrAnyFile = 0x01FF;       // the nine lowest bits

// The attributes of a file or folder, without following a final link; empty
// when it does not exist. A link to a folder carries kAttrDirectory and
// kAttrReparsePoint, as on Windows.
std::optional<std::uint32_t> GetFileAttributes(std::string_view path);
// Sets the settable bits (read-only, hidden, system, archive, normal) as far as
// the system can hold them; answers whether it worked.
bool SetFileAttributes(std::string_view path, std::uint32_t attributes);

struct DirectoryEntry {
  std::string name;
  std::uint32_t attributes = 0;
};

// Every entry of the folder but "." and "..", in the order in which the file
// system enumerates them; links are reported, not followed. Answers false when
// the folder cannot be enumerated or the enumeration breaks off with an error;
// what was read until then stays in entries.
bool ListDirectory(std::string_view folder, std::vector<DirectoryEntry>& entries);

}  // namespace quaystone
