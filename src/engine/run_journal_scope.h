#pragma once

#include <exception>
#include <string>

#include "ide/dx_ide.h"
#include "platform/change_journal.h"
#include "platform/journaling_registry.h"

namespace quaystone {

// The journal of one run for the length of the run: attached to the
// installer's journaling registry and to the option-file edits, and closed
// with the run's outcome. A run that changes nothing leaves no journal.
class RunJournalScope {
 public:
  // written_id gets the journal's id when the run has left one (it changed
  // something), else is emptied; set when the scope ends.
  RunJournalScope(JournalingRegistry& registry, std::string command, const TDxIDEArray& IDEArray,
                  std::string& written_id);
  ~RunJournalScope();
  RunJournalScope(const RunJournalScope&) = delete;
  RunJournalScope& operator=(const RunJournalScope&) = delete;

  // The changes from now on are for this IDE.
  void IDEBegins(const TJclBorRADToolInstallation& IDE) { journal_.SetCurrentIde(IDE.Name()); }
  // After an IDE's batch of registry changes has been written.
  void BatchWritten() { journal_.NoteWritten(); }
  // The run's end: "done", "stopped", or the error that ended it.
  void End(const std::string& outcome);
  void EndWithError(const std::exception_ptr& error);

 private:
  JournalingRegistry& registry_;
  ChangeJournal journal_;
  ActiveChangeJournalScope active_;
  std::string& written_id_;
  bool ended_ = false;
};

}  // namespace quaystone
