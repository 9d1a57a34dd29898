/*
 * Derives the folders, package names and package files below an installation file directory, and
 * reads the build number out of dxCore.pas. The path functions only join strings and do not look
 * whether anything exists. Both package name forms take their suffix from GetIDEVersionNumberStr,
 * GetPackageFullFileName by way of PackageSourceNames, so they agree. GetDxBuildNumber answers 0
 * when the file, the marker or a usable number is missing, and GetDxBuildNumberAsVersion shows
 * that 0 as n/a.
 */
#include <limits>
#include <optional>

#include "base/encoding.h"
#include "base/text.h"
#include "catalogue/dx_profile.h"
#include "catalogue/package_source_names.h"
#include "ide/dx_ide.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace quaystone {
namespace {

constexpr std::string_view kBuildNumberMarker = "dxBuildNumber: Cardinal = ";

std::string BuildNumberFileName(const std::string& InstallFileDir) {
  return IncludeTrailingPathDelimiter(InstallFileDir) + "ExpressCore Library" + PathDelim + "Sources" +
         PathDelim + "dxCore.pas";
}

// The value as the Pascal run-time reads an integer into a 32-bit unsigned
// field: a negative number keeps its bits; one that fits in no 32-bit type is
// no valid number.
std::uint32_t BuildNumberFromText(const std::string& Text) {
  const std::optional<std::int64_t> value = ParseInteger(Text);
  // The value is still 64 bits wide here, so the range is tested before the cast can cut it: -1
  // passes and becomes 4294967295, while 4294967296 gives 0.
  if (!value || *value < std::numeric_limits<std::int32_t>::min() ||
      *value > std::numeric_limits<std::uint32_t>::max()) {
    return 0;
  }
  return static_cast<std::uint32_t>(*value);
}

}  // namespace

std::string TDxProfile::GetComponentDir(const std::string& InstallFileDir, const std::string& ComponentName) {
  return IncludeTrailingPathDelimiter(InstallFileDir) + ComponentName;
}

std::string TDxProfile::GetComponentSourcesDir(const std::string& InstallFileDir,
                                               const std::string& ComponentName) {
  return GetComponentDir(InstallFileDir, ComponentName) + PathDelim + "Sources";
}

std::string TDxProfile::GetIDEVersionNumberStr(const TJclBorRADToolInstallation& IDE) {
  std::string suffix = IDE.IDEVersionNumberStr();
  if (IsRADStudio(IDE)) {
    // Only the first match is replaced, and before the upper-casing, so that "d27" ends as "RS27".
    const std::size_t d = FindText(suffix, "d");
    if (d != std::string::npos) suffix.replace(d, 1, "rs");
  }
  return UpperCase(suffix);
}

std::string TDxProfile::GetPackageName(const std::string& PackageBaseName,
                                       const TJclBorRADToolInstallation& IDE) {
  return PackageBaseName + GetIDEVersionNumberStr(IDE);
}

std::string TDxProfile::GetPackageFullFileName(const std::string& InstallFileDir,
                                               const std::string& ComponentName,
                                               const std::string& PackageBaseName,
                                               const TJclBorRADToolInstallation& IDE) {
  return PackageSourceNames(InstallFileDir, IDE).FullFileName(ComponentName, PackageBaseName);
}

std::uint32_t TDxProfile::GetDxBuildNumber(const std::string& InstallFileDir) {
  const std::string file_name = BuildNumberFileName(InstallFileDir);
  if (!FileExists(file_name)) return 0;
  const std::string text = DecodeText(ReadFileBytes(file_name), UnmarkedText::Windows1252);
  for (const std::string& line : SplitLines(text)) {
    if (line.find(kBuildNumberMarker) == std::string::npos) continue;
    // The first line with the marker decides, even if its number turns out unusable. "
    // dxBuildNumber: Cardinal = 20210203;" is cut down to "20210203"; other text before or after
    // the number would stay in the string that is parsed.
    return BuildNumberFromText(Trim(ReplaceFirst(ReplaceFirst(line, kBuildNumberMarker, ""), ";", "")));
  }
  return 0;
}

std::string TDxProfile::GetDxBuildNumberAsVersion(std::uint32_t BuildNumber) {
  if (BuildNumber == 0) return "n/a";
  // Two decimal digits per part, without padding: 20210203 gives 2021 % 100 = 21, then 203 / 100 =
  // 2, then 3, so "21.2.3".
  const std::uint32_t major = (BuildNumber / 10000) % 100;
  const std::uint32_t minor = (BuildNumber % 10000) / 100;
  const std::uint32_t release = BuildNumber % 100;
  return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(release);
}

}  // namespace quaystone
