/*
 * Turns IDE selectors from the command line into a list of installations. SelectIDEs marks the
 * matches of every selector and then collects the marked ones; a selector without a match raises
 * an error that lists the choices.
 */
#include "cli/ide_selection.h"

#include <algorithm>

#include "base/text.h"
#include "cli/cli_arguments.h"

namespace quaystone {
namespace {

bool Matches(const TJclBorRADToolInstallation& IDE, int index, const std::string& selector) {
  // The index is compared as text, so "2" matches but "02" does not.
  return selector == std::to_string(index) || SameText(selector, IDE.Name()) ||
         SameText(selector, IDE.IDEVersionNumberStr());
}

std::string KnownIDEsText(const TDxIDEs& IDEs) {
  if (IDEs.Count() == 0) return "no IDE is installed";
  std::string text = "the IDEs are:";
  for (int index = 0; index < IDEs.Count(); ++index) {
    const TJclBorRADToolInstallation& IDE = *IDEs.Installations(index);
    text += "\n  " + std::to_string(index) + "  " + IDE.Name() + " (" + IDE.IDEVersionNumberStr() + ")";
  }
  return text;
}

}  // namespace

TDxIDEArray SelectIDEs(const TDxIDEs& IDEs, const std::vector<std::string>& selectors) {
  if (selectors.empty()) return AllIDEs(IDEs);
  // One flag per IDE gives detection order and drops repeats: selectors "2", "0", "2" set flags 0
  // and 2, and the result holds IDE 0, then IDE 2.
  std::vector<bool> selected(static_cast<std::size_t>(IDEs.Count()), false);
  for (const std::string& selector : selectors) {
    bool found = false;
    for (int index = 0; index < IDEs.Count(); ++index) {
      // The loop goes on after a match, so a selector shared by several IDEs selects them all.
      if (!Matches(*IDEs.Installations(index), index, selector)) continue;
      selected[static_cast<std::size_t>(index)] = true;
      found = true;
    }
    if (!found) throw UsageError("unknown IDE \"" + selector + "\"; " + KnownIDEsText(IDEs));
  }
  TDxIDEArray result;
  for (int index = 0; index < IDEs.Count(); ++index) {
    if (selected[static_cast<std::size_t>(index)]) result.push_back(IDEs.Installations(index));
  }
  return result;
}

TDxIDEArray AllIDEs(const TDxIDEs& IDEs) {
  TDxIDEArray result;
  for (int index = 0; index < IDEs.Count(); ++index) result.push_back(IDEs.Installations(index));
  return result;
}

}  // namespace quaystone
