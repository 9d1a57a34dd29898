/*
 * Declares the options of all commands in one table, with the lookup by name and the form used in
 * messages. ParseArguments works from the entries: accepted_by admits an option to a command,
 * required_by makes it compulsory, and the options that share a command in alternative_in form a
 * group of which exactly one must be given. The last two count only for commands also named in
 * accepted_by, since CheckNeeds skips the others. An entry without a value is a flag. Some install
 * flags also carry the install option that they include or exclude.
 */
#include "cli/cli_options.h"

#include <algorithm>

namespace quaystone {
namespace {

using enum CliCommand;

// The value help of --ide, whose SEL it explains. The indent and the line breaks are part of the
// text, so a further line needs its own two blanks and line end.
constexpr std::string_view kSelectorHelp =
    "  SEL is an IDE's index as `ides` lists it, its name or its version tag,\n"
    "  ignoring case.\n";

// Sized by its entries: adding an option is adding its line.
constexpr CliOption kOptions[] = {
    {.name = "--dir",
     .value = "DIR",
     .accepted_by = Components | Install | SearchNewPackages,
     .required_by = Components | Install | SearchNewPackages,
     .help = "the folder with the vendor's sources"},
    {.name = "--ide",
     .value = "SEL",
     .repeat = Repeat::Many,
     .accepted_by = Components | Install | Uninstall | Status,
     .alternative_in = Uninstall,
     .help = "an IDE to work on",
     .value_help = kSelectorHelp},
    {.name = "--all", .accepted_by = Uninstall, .alternative_in = Uninstall, .help = "every detected IDE"},
    {.name = "--only",
     .value = "NAME",
     .repeat = Repeat::Many,
     .accepted_by = Install,
     .help = "install only this component and what it needs"},
    {.name = "--skip",
     .value = "NAME",
     .repeat = Repeat::Many,
     .accepted_by = Install,
     .help = "leave out this component and what needs it"},
    {.name = "--win64",
     .accepted_by = Install,
     .help = "Compile Win64 Library",
     .install_option = {OptionChange::Include, dxioCompileWin64Library}},
    {.name = "--cpp-builder",
     .accepted_by = Install,
     .help = "Install to C++Builder",
     .install_option = {OptionChange::Include, dxioInstallToCppBuilder}},
    {.name = "--ide64",
     .accepted_by = Install,
     .help = "Install to the 64-bit IDE (with the Win64 library)",
     .install_option = {OptionChange::Include, dxioInstallTo64BitIDE}},
    {.name = "--no-browsing-path",
     .accepted_by = Install,
     .help = "put the sources on the library path instead of the browsing path",
     .install_option = {OptionChange::Exclude, dxioAddBrowsingPath}},
    {.name = "--no-native-look-and-feel",
     .accepted_by = Install,
     .help = "do not use native look and feel as default",
     .install_option = {OptionChange::Exclude, dxioNativeLookAndFeel}},
    {.name = "--on-error",
     .value = "continue|stop",
     .accepted_by = Install,
     .help = "after a package fails, go on (default) or stop the run"},
    {.name = "--jobs",
     .value = "N",
     .accepted_by = Install,
     .help = "compile N packages at once (default: one per logical processor; 1: one after the other)"},
    {.name = "--log",
     .value = "FILE",
     .accepted_by = Install | Uninstall,
     .help = "also write the log to FILE"},
    {.name = "--dry-run",
     .accepted_by = Install | Uninstall,
     .help = "print what the run would do, per IDE, and change nothing"},
    {.name = "--json",
     .accepted_by = Ides | Components | Install | Uninstall | Status | SearchNewPackages | Profile | History,
     .help = "print one JSON document"},
    {.name = "--verbose",
     .accepted_by = Restore,
     .help = "list every setting that the restore put back, under its IDE"},
    {.name = "--force",
     .accepted_by = Profile | Restore,
     .help = "profile export: overwrite a file that exists; restore: also put back settings changed since"},
};

}  // namespace

// The table has static storage, so the names that ParsedArguments keeps as views and the pointers
// that FindOption takes from this span stay valid. It is the default table of ParseArguments,
// which also accepts another.
std::span<const CliOption> CliOptions() { return kOptions; }

// Searches the whole table whatever the command, which lets ParseArguments tell an option of
// another command from one that does not exist. The name must match exactly and come without any
// "=value" part; null means not found. The pointer leads into the caller's table and lives as long
// as that does.
const CliOption* FindOption(std::span<const CliOption> options, std::string_view name) {
  const auto found = std::find_if(options.begin(), options.end(),
                                  [&](const CliOption& option) { return option.name == name; });
  return found == options.end() ? nullptr : &*found;
}

// Gives "--dir DIR" for an option with a value and plain "--all" for a flag, as in the message
// "install: --dir DIR is required".
std::string OptionWithValue(const CliOption& option) {
  std::string text(option.name);
  if (!option.value.empty()) text += " " + std::string(option.value);
  return text;
}

}  // namespace quaystone
