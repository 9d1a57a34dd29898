#pragma once

#include <string>
#include <vector>

#include "engine/run_restore.h"

namespace quaystone {

// Per IDE of the run (in its order, then the settings whose IDE the journal
// does not say), one line with what the restore did, such as
// "Delphi 7: 2 values put back, 37 values removed, 1 key removed"; with
// verbose, each of them follows its IDE's line, one a line.
std::vector<std::string> RestoreCountLines(const RestoreReport& report, bool verbose);

// What needs the user's attention: the settings left alone because they
// changed after the run, each with its IDE, under a line that ends with
// force_hint (how the front end puts them back anyway); and the errors.
std::vector<std::string> RestoreAttentionLines(const RestoreReport& report, const std::string& force_hint);

// The whole report: the run, the counts, what needs attention, the notes.
std::vector<std::string> RestoreSummaryLines(const RestoreReport& report, const std::string& force_hint,
                                             bool verbose);

}  // namespace quaystone
