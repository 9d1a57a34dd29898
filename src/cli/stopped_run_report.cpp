/*
 * Tells the user where an unfinished run left things and which commands to type next.
 * UnfinishedRunReport describes the IDE the run ended in, then those it never reached, and ends
 * with a command that covers them all. The helpers above it assemble that command, quoting the
 * repeated arguments with CommandLineWord; IDEsNotReached supplies the list of IDEs after a given
 * one.
 */
#include "cli/stopped_run_report.h"

#include <algorithm>

namespace quaystone {
namespace {

std::string IDEText(const TJclBorRADToolInstallation& IDE) {
  return IDE.Name() + " (" + IDE.IDEVersionNumberStr() + ")";
}

std::string IDEArguments(const std::vector<const TJclBorRADToolInstallation*>& IDEs) {
  std::string text;
  for (const TJclBorRADToolInstallation* IDE : IDEs) text += " --ide " + IDE->IDEVersionNumberStr();
  return text;
}

// The repeated arguments come before the --ide options, one per IDE. Arguments "--dir" and "/my
// dir" give: quaystone-cli install --dir "/my dir" --ide, then the version number. An uninstall
// takes over none of install_arguments.
std::string CompleteCommand(const UnfinishedRun& run,
                            const std::vector<const TJclBorRADToolInstallation*>& IDEs) {
  std::string command = run.kind == RunKind::Install ? "quaystone-cli install" : "quaystone-cli uninstall";
  if (run.kind == RunKind::Install) {
    for (const std::string& word : run.install_arguments) command += " " + CommandLineWord(word);
  }
  return command + IDEArguments(IDEs);
}

}  // namespace

std::vector<const TJclBorRADToolInstallation*> IDEsNotReached(const TDxIDEArray& IDEArray,
                                                              const TJclBorRADToolInstallation* ide) {
  // Finds the IDE by its address, not by name or version. An IDE that is not in the array gives an
  // empty list, and so does the last one, where found + 1 is already the end.
  const auto found = std::find(IDEArray.begin(), IDEArray.end(), ide);
  if (found == IDEArray.end()) return {};
  return {found + 1, IDEArray.end()};
}

std::string UnfinishedRunReport(const UnfinishedRun& run) {
  // Without an IDE that the run ended in there is nothing to report, and the empty text says so.
  // The checks below may therefore dereference run.ide freely.
  if (!run.ide) return {};
  const bool install = run.kind == RunKind::Install;
  std::string report;
  // What is left to do: the IDE the run ended in, then the ones it never reached.
  std::vector<const TJclBorRADToolInstallation*> to_do{run.ide};
  // The IDE that the run ended in is included even when nothing of it was changed, since its work
  // is still to be done.
  to_do.insert(to_do.end(), run.not_reached.begin(), run.not_reached.end());
  if (run.ide_changed) {
    report += IDEText(*run.ide) + (install ? " is left half-installed.\n" : " is left half-uninstalled.\n");
  } else {
    report += "Nothing of " + IDEText(*run.ide) + " was changed.\n";
  }
  if (!run.not_reached.empty()) {
    std::string names;
    for (const TJclBorRADToolInstallation* IDE : run.not_reached)
      names += (names.empty() ? "" : ", ") + IDEText(*IDE);
    report += "Not reached: " + names + ".\n";
  }
  report += (install ? "To complete the install: " : "To complete the uninstall: ") +
            CompleteCommand(run, to_do) + "\n";
  // The way back is offered for an install that had begun to change its IDE. It names that one
  // IDE, as the ones not reached hold nothing from this run.
  if (install && run.ide_changed) {
    report +=
        "To remove what it installed: quaystone-cli uninstall --ide " + run.ide->IDEVersionNumberStr() + "\n";
  }
  return report;
}

std::string CommandLineWord(const std::string& word) {
  // An empty word is quoted as well: left bare, it would vanish from the command line and shift
  // the arguments after it.
  const bool plain = !word.empty() && word.find_first_of(" \t\"'&|<>()$;`*?!#%^") == std::string::npos;
  return plain ? word : "\"" + word + "\"";
}

}  // namespace quaystone
