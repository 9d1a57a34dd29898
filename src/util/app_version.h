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

}  // namespace quaystone
