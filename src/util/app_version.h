#pragma once

#include <optional>
#include <string>

#include "platform/resources.h"

namespace quaystone {

// "v<major>.<minor>", with ".<release>" only when the release is not 0; the
// build is never shown. Empty without a version.
std::string FormatAppVersionText(const std::optional<FixedFileVersion>& version);

// The program's own version as FormatAppVersionText writes it.
std::string GetAppVersionText();

// "<major>.<minor>.<release>" ("1.2.3"), the build left out; "unknown"
// without a version.
std::string FormatVersionNumber(const std::optional<FixedFileVersion>& version);
// The program's own version as FormatVersionNumber writes it.
std::string GetAppVersionNumber();

}  // namespace quaystone
