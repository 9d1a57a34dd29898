#pragma once

#include "platform/file_io.h"
#include "platform/win32/windows_api.h"

namespace quaystone {

// The stamp of a file from what GetFileInformationByHandle says of it,
// settled or not by the clock now.
FileStamp StampOfInformation(const BY_HANDLE_FILE_INFORMATION& information);

}  // namespace quaystone
