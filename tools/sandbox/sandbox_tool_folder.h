#pragma once

#include <set>
#include <string>

#include "base/error.h"

namespace quaystone {

// A folder that the sandbox tool will not build in; the message says why and
// what to do.
class SandboxFolderRefused : public Error {
 public:
  using Error::Error;
};

// The file in which the sandbox tool lists the entries it made in the folder,
// so that --force knows what it may delete.
inline constexpr const char* kSandboxRecordFile = ".quaystone-sandbox";

// Makes the folder ready for a build and answers the names of the entries
// that stay in it. A missing or empty folder is ready. A non-empty one is
// refused unless force is set and it holds the tool's record: then the
// entries listed there are deleted (a symbolic link as a link, never what it
// points to). Raises a SandboxFolderRefused, or an Error naming the entry
// that cannot be deleted.
std::set<std::string> PrepareSandboxFolder(const std::string& folder, bool force);

// Writes the tool's record: every entry of the folder but those in kept.
void RecordSandboxEntries(const std::string& folder, const std::set<std::string>& kept);

}  // namespace quaystone
