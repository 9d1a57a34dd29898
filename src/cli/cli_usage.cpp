#include "cli/cli_usage.h"

#include <array>
#include <cctype>

namespace quaystone {
namespace {

struct CommandHelp {
  std::string_view name;
  std::string_view synopsis;
  std::string_view summary;
  std::string_view details;
};

constexpr std::string_view kSelectorHelp =
    "  SEL is an IDE's index as `ides` lists it, its name or its version tag,\n"
    "  ignoring case.\n";

constexpr std::array<CommandHelp, 6> kCommands = {{
    {"ides", "ides [--json]", "the detected IDEs and what they can do",
     "  --json    print one JSON document\n"},
    {"components", "components --dir DIR [--ide SEL]... [--json]",
     "each IDE's component states and options for DIR",
     "  --dir DIR    the folder with the vendor's sources\n"
     "  --ide SEL    only this IDE (repeatable); without it every IDE\n"
     "  --json       print one JSON document\n"},
    {"install",
     "install --dir DIR [--ide SEL]... [--only NAME]... [--skip NAME]... [--win64] [--cpp-builder]\n"
     "          [--no-browsing-path] [--no-native-look-and-feel] [--on-error continue|stop] [--log FILE]",
     "installs the components of DIR into the IDEs",
     "  --dir DIR                  the folder with the vendor's sources\n"
     "  --ide SEL                  install into this IDE (repeatable); without it every IDE\n"
     "                             that has a component to install\n"
     "  --only NAME                install only this component and what it needs (repeatable)\n"
     "  --skip NAME                leave out this component and what needs it (repeatable)\n"
     "  --win64                    Compile Win64 Library\n"
     "  --cpp-builder              Install to C++Builder\n"
     "  --no-browsing-path         put the sources on the library path instead of the\n"
     "                             browsing path\n"
     "  --no-native-look-and-feel  do not use native look and feel as default\n"
     "  --on-error continue|stop   after a package fails, go on (default) or stop the run\n"
     "  --log FILE                 also write the log to FILE\n"
     "  An option that an IDE cannot do is left out for that IDE.\n"},
    {"uninstall", "uninstall (--ide SEL... | --all) [--log FILE]",
     "removes what an install put into the IDEs",
     "  --ide SEL     uninstall from this IDE (repeatable)\n"
     "  --all         uninstall from every detected IDE\n"
     "  --log FILE    also write the log to FILE\n"},
    {"search-new-packages", "search-new-packages --dir DIR",
     "package sources in DIR that the profile does not list",
     "  --dir DIR    the folder with the vendor's sources\n"},
    {"profile", "profile show|path|export [FILE]|delete", "the catalogue in use and the custom profile",
     "  show           the catalogue in use and where it comes from\n"
     "  path           the custom profile's path\n"
     "  export [FILE]  write the built-in profile to FILE, by default the custom profile's path\n"
     "  delete         delete the custom profile\n"},
}};

}  // namespace

std::string ProgramUsage() {
  std::string text =
      "Usage: quaystone-cli COMMAND [options]\n"
      "       quaystone-cli --help | --version\n"
      "\n"
      "Commands:\n";
  for (const CommandHelp& command : kCommands) {
    text += "  " + std::string(command.name) + std::string(22 - command.name.size(), ' ') +
            std::string(command.summary) + "\n";
  }
  text +=
      "\n"
      "quaystone-cli COMMAND --help tells more about a command.\n"
      "\n"
      "Exit codes: 0 done, 1 done with package errors, 2 bad usage or bad input,\n"
      "3 a detected IDE is running, 4 stopped or failed.\n";
  return text;
}

std::string CommandUsage(std::string_view command) {
  for (const CommandHelp& help : kCommands) {
    if (help.name != command) continue;
    std::string summary(help.summary);
    summary[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(summary[0])));
    std::string text = "Usage: quaystone-cli " + std::string(help.synopsis) + "\n\n" + summary + ".\n\n" +
                       std::string(help.details);
    if (command == "components" || command == "install" || command == "uninstall") text += kSelectorHelp;
    return text;
  }
  return {};
}

}  // namespace quaystone
