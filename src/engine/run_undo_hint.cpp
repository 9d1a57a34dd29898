/*
 * Words the advice for undoing a run that was stopped or ended by an error. UndoRunCommand decides
 * whether there is any, and UndoRunLine builds on its answer, so both are empty in the same cases.
 */
#include "engine/run_undo_hint.h"

namespace quaystone {

std::string UndoRunCommand(RunEnd end, const std::string& run_journal) {
  if (end == RunEnd::Finished || run_journal.empty()) return {};
  return "quaystone-cli restore " + run_journal;
}

std::string UndoRunLine(RunEnd end, const std::string& run_journal, RunFrontEnd front_end) {
  const std::string command = UndoRunCommand(end, run_journal);
  if (command.empty()) return {};
  const std::string lead = "To put back the settings that this run changed: ";
  if (front_end == RunFrontEnd::CommandLine) return lead + command;
  return lead + "on the Tools page, select the run " + run_journal +
         " under Run History and press Restore...";
}

}  // namespace quaystone
