/*
 * Turns the packed halves of a file version into text, in a short form for display and a full one
 * that keeps the release.
 */
#include "util/app_version.h"

namespace quaystone {

std::string FormatAppVersionText(const std::optional<FixedFileVersion>& version) {
  if (!version) return {};
  // Each 32-bit half packs two numbers: 0x00010002 and 0x00030004 give "v1.2.3", while a second
  // half of 0x00000004 gives "v1.2".
  const std::uint32_t major = version->file_version_ms >> 16;
  const std::uint32_t minor = version->file_version_ms & 0xFFFF;
  const std::uint32_t release = version->file_version_ls >> 16;
  std::string text = "v" + std::to_string(major) + "." + std::to_string(minor);
  if (release != 0) text += "." + std::to_string(release);
  return text;
}

std::string GetAppVersionText() { return FormatAppVersionText(ReadOwnFileVersion()); }

// Unlike the display form, a release of 0 is written out, as in "1.2.0".
std::string FormatVersionNumber(const std::optional<FixedFileVersion>& version) {
  if (!version) return "unknown";
  return std::to_string(version->file_version_ms >> 16) + "." +
         std::to_string(version->file_version_ms & 0xFFFF) + "." +
         std::to_string(version->file_version_ls >> 16);
}

std::string GetAppVersionNumber() { return FormatVersionNumber(ReadOwnFileVersion()); }

}  // namespace quaystone
