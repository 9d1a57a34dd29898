#include "engine/run_journal_scope.h"

#include <vector>

#include "platform/run_journal_prune.h"

namespace quaystone {
namespace {

std::vector<std::string> NamesOf(const TDxIDEArray& IDEArray) {
  std::vector<std::string> names;
  for (const TJclBorRADToolInstallation* IDE : IDEArray) names.push_back(IDE->Name());
  return names;
}

}  // namespace

RunJournalScope::RunJournalScope(JournalingRegistry& registry, std::string command,
                                 const TDxIDEArray& IDEArray, std::string& written_id)
    : registry_(registry),
      journal_(registry.Machine(), std::move(command), NamesOf(IDEArray)),
      active_(&journal_),
      written_id_(written_id) {
  written_id_.clear();
  registry_.SetJournal(&journal_);
}

RunJournalScope::~RunJournalScope() {
  registry_.SetJournal(nullptr);
  if (!ended_) {
    try {
      journal_.Close("failed");
    } catch (...) {
      // Left open, the journal reads as a run that did not end: still restorable.
    }
  }
  if (journal_.HoldsChanges()) written_id_ = journal_.Id();
}

void RunJournalScope::End(const std::string& outcome) {
  ended_ = true;
  journal_.Close(outcome);
  // The run is over and holds the run lock still: no other run is pruning.
  PruneRunJournals(registry_.Machine());
}

void RunJournalScope::EndWithError(const std::exception_ptr& error) {
  std::string outcome = "failed";
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    outcome += std::string(": ") + exception.what();
  } catch (...) {
  }
  try {
    End(outcome);
  } catch (...) {
    // The run's own error is the one to report.
  }
}

}  // namespace quaystone
