/*
 * Turns run plans into lines of text, one block per IDE, and changes nothing in the plans. Each
 * block has a title and the removals, and for an install also the copies, compiles, registrations,
 * path entries and the DXVCL value. The helpers append to one shared list of lines, so the order
 * of the calls is the order of the text.
 */
#include "base/text.h"
#include "engine/run_plan.h"

namespace quaystone {
namespace {

std::string PlatformName(TJclBDSPlatform platform) { return DxIDEPlatformNames[platform]; }

// The verb brings its own preposition: "removed from" for a removal, a bare "to" under the heading
// for added entries.
std::string PathLine(const char* verb, const LibraryPathEntry& entry) {
  return std::string("  ") + verb + " the " + PathListName(entry.list) + " (" + PlatformName(entry.platform) +
         "): " + entry.folder;
}

void AddRemovalLines(const IdeRunPlan& plan, std::vector<std::string>& lines) {
  lines.push_back(plan.install ? "Taken out first:" : "Taken out:");
  // Taken after the heading, so an unchanged size at the end means that the section is empty. With
  // a title and a heading in the list, first is 2, and a size still at 2 adds "nothing".
  const std::size_t first = lines.size();
  for (const PlannedPackageRemoval& removal : plan.removals) {
    if (removal.registered) lines.push_back("  unregistered (Known Packages): " + removal.bpl_file);
    if (removal.registered_x64) lines.push_back("  unregistered (Known Packages x64): " + removal.bpl_file);
    for (const std::string& file : removal.files) lines.push_back("  deleted file: " + file);
  }
  for (const std::string& note : plan.removal_notes) lines.push_back("  " + note);
  for (const LibraryPathEntry& entry : plan.removed_paths) lines.push_back(PathLine("removed from", entry));
  for (const std::string& folder : plan.deleted_folders) lines.push_back("  deleted folder: " + folder);
  // An install that sets a new directory says nothing here: AddInstallLines names the old value
  // beside the new one.
  if (!plan.old_install_dir.empty() && plan.new_install_dir.empty())
    lines.push_back("  DXVCL deleted (it was " + plan.old_install_dir + ")");
  if (lines.size() == first) lines.push_back("  nothing");
}

void AddInstallLines(const IdeRunPlan& plan, std::vector<std::string>& lines) {
  lines.push_back("Copied into the library folders, sources of:");
  for (const std::string& component : plan.copied_components) lines.push_back("  " + component);
  lines.push_back("Compiled, in this order:");
  for (const PlannedCompile& compile : plan.compiles)
    lines.push_back("  " + PlatformName(compile.platform) + " > " + compile.package + " (" +
                    compile.component + "): " + compile.source);
  if (plan.compiles.empty()) lines.push_back("  nothing");
  lines.push_back("Registered:");
  // A flag is needed because the list of compiles can be filled while none of them has a
  // registration, and then "nothing" must still be said.
  bool registered = false;
  for (const PlannedCompile& compile : plan.compiles) {
    if (!compile.registration) continue;
    registered = true;
    lines.push_back("  " + PlatformName(compile.platform) + " > " + compile.package +
                    (*compile.registration == IdeBitness::Ide64 ? " in the 64-bit IDE (Known Packages x64)"
                                                                : " in the IDE (Known Packages)"));
  }
  if (!registered) lines.push_back("  nothing");
  if (!plan.notes.empty()) {
    lines.push_back("Not compiled:");
    for (const std::string& note : plan.notes) lines.push_back("  " + note);
  }
  lines.push_back("Path entries added:");
  for (const LibraryPathEntry& entry : plan.added_paths) lines.push_back(PathLine("to", entry));
  std::string variable = "DXVCL: " + plan.new_install_dir;
  if (!plan.old_install_dir.empty() && !SameText(plan.old_install_dir, plan.new_install_dir))
    variable += " (it was " + plan.old_install_dir + ")";
  if (plan.sets_ide64_variable) variable += ", also for the 64-bit IDE";
  lines.push_back(variable);
}

}  // namespace

std::vector<std::string> RunPlanLines(const std::vector<IdeRunPlan>& plans) {
  std::vector<std::string> lines;
  for (const IdeRunPlan& plan : plans) {
    // Puts an empty line between two IDEs, but none before the first.
    if (!lines.empty()) lines.emplace_back();
    // The ide pointer is null by default, so whoever builds the plan must set it before asking for
    // the text.
    lines.push_back("== " + plan.ide->Name() + (plan.install ? ": install" : ": uninstall"));
    AddRemovalLines(plan, lines);
    if (plan.install) AddInstallLines(plan, lines);
  }
  if (plans.empty()) lines.push_back("No IDE to work on.");
  return lines;
}

}  // namespace quaystone
