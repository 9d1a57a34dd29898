/*
 * Makes the copy steps of a run and remembers the files they wrote, so that a step which would
 * overwrite an earlier one's file can be put off. Make first lists the targets of the whole step,
 * compares them with written_, and only then copies.
 */
#include "engine/source_copies.h"

#include <algorithm>

#include "base/text.h"
#include "platform/file_attributes.h"
#include "platform/paths.h"
#include "util/file_listing.h"
#include "util/file_routines.h"

namespace quaystone {
namespace {

// The files that CopyFiles (copy) writes, without letter case.
std::vector<std::string> TargetsOf(const FileCopy& copy) {
  std::vector<std::string> sources;
  FindFiles(copy.source_mask, sources, kAttrAnyFile, true, false);
  const std::string folder = IncludeTrailingPathDelimiter(copy.target_folder);
  std::vector<std::string> targets;
  // Lower case makes Unit.pas and UNIT.PAS in one folder the same target.
  for (const std::string& source : sources) targets.push_back(LowerCase(folder + ExtractFileName(source)));
  return targets;
}

}  // namespace

CopyOutcome SourceCopies::Make(std::size_t index, bool may_replace) {
  try {
    std::vector<std::string> targets;
    for (const FileCopy& copy : copies_[index]) {
      const std::vector<std::string> more = TargetsOf(copy);
      targets.insert(targets.end(), more.begin(), more.end());
    }
    // Judged for the whole step before its first copy, so that a step answered with WouldReplace
    // has written nothing. Two copies within one step that share a target do not count, as
    // written_ holds the targets of earlier steps only.
    const bool replaces = std::any_of(targets.begin(), targets.end(), [this](const std::string& target) {
      return written_.contains(target);
    });
    if (replaces && !may_replace) return CopyOutcome::WouldReplace;
    for (const FileCopy& copy : copies_[index]) CopyFiles(copy.source_mask, copy.target_folder);
    written_.insert(targets.begin(), targets.end());
    return CopyOutcome::Copied;
  } catch (...) {
    failure_ = std::current_exception();
    return CopyOutcome::Failed;
  }
}

}  // namespace quaystone
