#include <array>

#include "base/error.h"
#include "cli/cli_arguments.h"
#include "cli/cli_run.h"
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/component_selection.h"
#include "cli/ide_selection.h"

namespace quaystone {
namespace {

OnErrorAnswer OnErrorArgument(const ParsedArguments& parsed) {
  if (!parsed.Has("--on-error")) return OnErrorAnswer::Continue;
  const std::string value = parsed.Value("--on-error");
  if (value == "continue") return OnErrorAnswer::Continue;
  if (value == "stop") return OnErrorAnswer::Stop;
  throw UsageError("install: --on-error takes continue or stop, not \"" + value + "\"");
}

TDxInstallOptions ChosenOptions(TDxInstallOptions options, const ParsedArguments& parsed) {
  if (parsed.Has("--win64")) options.Include(dxioCompileWin64Library);
  if (parsed.Has("--cpp-builder")) options.Include(dxioInstallToCppBuilder);
  if (parsed.Has("--no-browsing-path")) options.Exclude(dxioAddBrowsingPath);
  if (parsed.Has("--no-native-look-and-feel")) options.Exclude(dxioNativeLookAndFeel);
  return options;
}

}  // namespace

int RunInstallCommand(std::span<const std::string> args, CliContext& context) {
  static constexpr std::array<OptionSpec, 10> kSpecs = {{{"--dir", true},
                                                         {"--ide", true, true},
                                                         {"--only", true, true},
                                                         {"--skip", true, true},
                                                         {"--win64"},
                                                         {"--cpp-builder"},
                                                         {"--no-browsing-path"},
                                                         {"--no-native-look-and-feel"},
                                                         {"--on-error", true},
                                                         {"--log", true}}};
  const ParsedArguments parsed = ParseArguments("install", args, kSpecs);
  if (ShowHelpIfAsked(parsed, "install", context)) return ExitDone;
  const std::string dir = RequiredInstallFileDir(parsed, "install");
  RunSettings settings;
  settings.kind = RunKind::Install;
  settings.on_error = OnErrorArgument(parsed);
  settings.log_file = parsed.Value("--log");

  CliSession session(context.environment);
  TDxInstaller& installer = session.Installer();
  const TDxIDEArray chosen = SelectIDEs(installer.IDEs(), parsed.Values("--ide"));
  installer.SetInstallFileDir(dir);
  SelectComponents(installer, chosen, parsed.Values("--only"), parsed.Values("--skip"));
  // As the desktop program's Install: the IDEs that have a component to install.
  TDxIDEArray IDEArray;
  for (TJclBorRADToolInstallation* IDE : chosen) {
    installer.SetOptions(IDE, ChosenOptions(installer.GetOptions(IDE), parsed));
    if (installer.GetInstallComponentCount(IDE) > 0) IDEArray.push_back(IDE);
  }
  if (IDEArray.empty()) {
    std::string message = "Nothing to install: no component of " + dir + " is selected for the IDEs";
    // A damaged or foreign custom profile reads as a catalogue whose
    // components are all missing: name the file the user can mend.
    const TDxProfile& profile = installer.Profile();
    if (profile.IsCustomProfile()) message += " (catalogue: the custom profile " + profile.FileName() + ")";
    throw Error(message);
  }
  return ExecuteRun(installer, IDEArray, settings, context.out, context.err, context.environment);
}

}  // namespace quaystone
