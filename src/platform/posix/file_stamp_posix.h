#pragma once

#include <sys/stat.h>

#include "platform/file_io.h"

namespace quaystone {

// The stamp of a file from what stat or fstat says of it, settled or not by
// the clock now.
FileStamp StampOfStatus(const struct stat& status);

}  // namespace quaystone
