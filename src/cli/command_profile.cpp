/*
 * Shows, locates, exports or deletes the component profile, according to the first positional
 * word. The checks on extra words and --json come before the action is chosen, so a bad
 * combination raises a UsageError before any file is touched. No session is opened: the actions
 * work on TDxProfile directly, without a registry or an installer.
 */
#include <filesystem>

#include "base/error.h"
#include "catalogue/dx_profile.h"
#include "cli/cli_arguments.h"
#include "cli/cli_json.h"
#include "cli/commands.h"
#include "cli/listing_json.h"
#include "platform/paths.h"

namespace quaystone {
namespace {

void WritePackageList(std::ostream& out, const char* label, const std::vector<std::string>& packages) {
  // An empty list leaves out the whole line, label included.
  if (packages.empty()) return;
  out << "  " << label << ":";
  for (std::size_t index = 0; index < packages.size(); ++index)
    out << (index ? ", " : " ") << packages[index];
  out << "\n";
}

void ShowProfile(std::ostream& out) {
  // Constructed afresh, so the listing shows the profile as it loads now, custom or built-in.
  const TDxProfile profile;
  out << (profile.IsCustomProfile() ? "Current Profile: <Custom>" : "Current Profile: <Built-in>") << "\n";
  for (const auto& entry : profile.Components()) {
    out << entry->ComponentName() << (entry->IsBase() ? " (base)" : "") << "\n";
    WritePackageList(out, "required", entry->RequiredPackages());
    WritePackageList(out, "optional", entry->OptionalPackages());
    WritePackageList(out, "outdated", entry->OutdatedPackages());
  }
}

void DeleteCustomProfile(CliContext& context) {
  // Fetched first because both messages name the file. A missing profile is reported on standard
  // error but does not raise, so the command still ends with ExitDone.
  const std::string file_name = TDxProfile::GetCustomProfileFileName();
  if (TDxProfile::DeleteCustomProfile()) {
    context.out << "Deleted " << file_name << "\n";
  } else {
    context.err << "There is no custom profile: " << file_name << std::endl;
  }
}

}  // namespace

int RunProfileCommand(std::span<const std::string> args, CliContext& context) {
  const ParsedArguments parsed = ParseArguments(CommandInfo(CliCommand::Profile), args);
  if (ShowHelpIfAsked(parsed, "profile", context)) return ExitDone;
  const std::vector<std::string>& words = parsed.Positionals();
  // Without any word the action is empty and falls through to the branch that lists the choices.
  const std::string action = words.empty() ? std::string() : words[0];
  // Export alone may have a second word, its target file. This runs before the action is
  // recognised, so "foo bar" complains about "bar", not "foo".
  if (action != "export" && words.size() > 1) {
    throw UsageError("profile: unexpected argument \"" + words[1] + "\"");
  }
  if (parsed.Has("--json") && action != "show") throw UsageError("profile: --json goes with show only");
  if (action == "show" && parsed.Has("--json")) {
    context.out << JsonText(ProfileDocument(TDxProfile()));
  } else if (action == "show") {
    ShowProfile(context.out);
  } else if (action == "path") {
    context.out << TDxProfile::GetCustomProfileFileName() << "\n";
  } else if (action == "export") {
    // Without a FILE the export goes to the custom profile's own path, the same one that path
    // prints and delete removes.
    const std::string file_name = words.size() > 1 ? words[1] : TDxProfile::GetCustomProfileFileName();
    // The file may be a profile the user edited: it goes only when asked.
    if (!parsed.Has("--force") && std::filesystem::exists(ToFsPath(file_name))) {
      throw Error("The file " + file_name + " exists; profile export --force overwrites it");
    }
    TDxProfile::ExportBuiltInProfile(file_name);
    // Printed after the export, so the path appears only when ExportBuiltInProfile did not throw.
    context.out << file_name << "\n";
  } else if (action == "delete") {
    DeleteCustomProfile(context);
  } else if (action.empty()) {
    throw UsageError("profile: say show, path, export [FILE] or delete");
  } else {
    throw UsageError("profile: unknown action \"" + action + "\"; say show, path, export [FILE] or delete");
  }
  return ExitDone;
}

}  // namespace quaystone
