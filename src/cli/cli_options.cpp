#include "cli/cli_options.h"

#include <algorithm>
#include <array>

namespace quaystone {
namespace {

using enum CliCommand;

constexpr std::string_view kSelectorHelp =
    "  SEL is an IDE's index as `ides` lists it, its name or its version tag,\n"
    "  ignoring case.\n";

constexpr std::array<CliOption, 13> kOptions = {{
    {.name = "--dir",
     .value = "DIR",
     .accepted_by = components | install | search_new_packages,
     .required_by = components | install | search_new_packages,
     .help = "the folder with the vendor's sources"},
    {.name = "--ide",
     .value = "SEL",
     .repeat = Repeat::many,
     .accepted_by = components | install | uninstall,
     .alternative_in = uninstall,
     .help = "an IDE to work on",
     .value_help = kSelectorHelp},
    {.name = "--all", .accepted_by = uninstall, .alternative_in = uninstall, .help = "every detected IDE"},
    {.name = "--only",
     .value = "NAME",
     .repeat = Repeat::many,
     .accepted_by = install,
     .help = "install only this component and what it needs"},
    {.name = "--skip",
     .value = "NAME",
     .repeat = Repeat::many,
     .accepted_by = install,
     .help = "leave out this component and what needs it"},
    {.name = "--win64",
     .accepted_by = install,
     .help = "Compile Win64 Library",
     .install_option = {OptionChange::include, dxioCompileWin64Library}},
    {.name = "--cpp-builder",
     .accepted_by = install,
     .help = "Install to C++Builder",
     .install_option = {OptionChange::include, dxioInstallToCppBuilder}},
    {.name = "--no-browsing-path",
     .accepted_by = install,
     .help = "put the sources on the library path instead of the browsing path",
     .install_option = {OptionChange::exclude, dxioAddBrowsingPath}},
    {.name = "--no-native-look-and-feel",
     .accepted_by = install,
     .help = "do not use native look and feel as default",
     .install_option = {OptionChange::exclude, dxioNativeLookAndFeel}},
    {.name = "--on-error",
     .value = "continue|stop",
     .accepted_by = install,
     .help = "after a package fails, go on (default) or stop the run"},
    {.name = "--jobs",
     .value = "N",
     .accepted_by = install,
     .help = "compile N packages at once (default: one per logical processor; 1: one after the other)"},
    {.name = "--log",
     .value = "FILE",
     .accepted_by = install | uninstall,
     .help = "also write the log to FILE"},
    {.name = "--json", .accepted_by = ides | components, .help = "print one JSON document"},
}};

}  // namespace

std::span<const CliOption> CliOptions() { return kOptions; }

const CliOption* FindOption(std::span<const CliOption> options, std::string_view name) {
  const auto found = std::find_if(options.begin(), options.end(),
                                  [&](const CliOption& option) { return option.name == name; });
  return found == options.end() ? nullptr : &*found;
}

std::string OptionWithValue(const CliOption& option) {
  std::string text(option.name);
  if (!option.value.empty()) text += " " + std::string(option.value);
  return text;
}

}  // namespace quaystone
