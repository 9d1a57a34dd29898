/*
 * Runs the command-line program with wrong, incomplete or help-seeking arguments and checks its
 * exit code and the text on each output stream. The bad command lines stand in a table whose
 * placeholders become sandbox paths just before each run, so one row serves whatever folder the
 * sandbox gets. Other tests look closer at the lists of valid names an error offers, at a registry
 * file that cannot be parsed, and at the help and version texts, which must agree however they are
 * asked for.
 */
#include <gtest/gtest.h>

#include "cli/cli.h"
#include "cli/cli_sandbox.h"

namespace quaystone::testing {
namespace {

// The message is searched for as a substring, so a row quotes only the part that matters to it.
// "$TEMP" is replaced in the message too, "$VENDOR" only in the arguments.
struct UsageCase {
  std::vector<std::string> args;  // "$VENDOR" and "$TEMP" stand for the sandbox's folders
  std::string message;            // a part of the message on standard error
};

class CliUsageTest : public CliSandboxTest {
 protected:
  // Works on its own copy of the arguments, so the table keeps its placeholders.
  std::vector<std::string> Expand(std::vector<std::string> args) const {
    for (std::string& arg : args) {
      // Only a whole argument matches: "--dir=$VENDOR" reaches the program unexpanded. The row
      // that uses it expects the complaint about a repeated --dir, whatever the value.
      if (arg == "$VENDOR") arg = Vendor();
      // Matches as a prefix and drops the five characters of "$TEMP", so "$TEMP/nowhere" becomes
      // the sandbox path followed by "/nowhere".
      if (arg.starts_with("$TEMP")) arg = dir_.path() + arg.substr(5);
    }
    return args;
  }
};

TEST_F(CliUsageTest, BadCommandLinesExitWithTwoNamingTheProblemAndChangeNothing) {
  // A mistyped name gets a suggestion only when a known one is close: "instal" does, "frobnicate"
  // does not. For --ide, "3" is one past the last number listed for this sandbox, and "xe2" fails
  // although an IDE name contains it.
  const std::vector<UsageCase> cases = {
      {{}, "Usage: quaystone-cli COMMAND"},
      {{"frobnicate"}, "unknown command \"frobnicate\"; quaystone-cli --help lists the commands"},
      {{"instal"}, "unknown command \"instal\"; did you mean install?"},
      {{"help", "unistall"}, "unknown command \"unistall\"; did you mean uninstall?"},
      {{"help", "ides", "extra"}, "help takes one command, not \"extra\""},
      {{"install", "--dir", "$VENDOR", "--wn64"}, "install: unknown option --wn64; did you mean --win64?"},
      {{"ides", "--hepl"}, "ides: unknown option --hepl; did you mean --help?"},
      {{"ides", "extra"}, "ides: unexpected argument \"extra\""},
      {{"install"}, "install: --dir DIR is required"},
      {{"install", "--dir"}, "install: --dir needs a value"},
      {{"install", "--dir", "$VENDOR", "--bogus"}, "install: unknown option --bogus"},
      {{"install", "--dir", "$VENDOR", "--win64=yes"}, "install: --win64 takes no value"},
      {{"install", "--dir", "$VENDOR", "--log", "a", "--log", "b"}, "install: --log is given more than once"},
      {{"uninstall", "--all", "--all"}, "uninstall: --all is given more than once"},
      {{"components", "--dir", "$VENDOR", "--dir=$VENDOR"}, "components: --dir is given more than once"},
      {{"install", "--dir", "$VENDOR", "--all"}, "install: unknown option --all (an option of uninstall)"},
      {{"ides", "--ide", "0"}, "ides: unknown option --ide (an option of components, install, uninstall)"},
      {{"search-new-packages", "--dir", "$VENDOR", "--json"},
       "search-new-packages: unknown option --json (an option of ides, components, history)"},
      {{"install", "--dir", "$VENDOR", "--on-error", "maybe"},
       "--on-error takes continue or stop, not \"maybe\""},
      {{"install", "--dir", "$TEMP/nowhere"}, "not a folder: $TEMP/nowhere"},
      {{"components", "--dir", "$TEMP/nowhere"}, "not a folder: $TEMP/nowhere"},
      {{"search-new-packages"}, "search-new-packages: --dir DIR is required"},
      {{"uninstall"}, "uninstall: give either --ide SEL (one or more) or --all"},
      {{"uninstall", "--all", "--ide", "0"}, "uninstall: give either --ide SEL (one or more) or --all"},
      {{"uninstall", "--all", "--log", "$TEMP/missing/log.txt"},
       "Cannot write the log file $TEMP/missing/log.txt"},
      {{"profile"}, "profile: say show, path, export [FILE] or delete"},
      {{"profile", "frob"}, "profile: unknown action \"frob\""},
      {{"profile", "path", "extra"}, "profile: unexpected argument \"extra\""},
      {{"install", "--dir", "$VENDOR", "--ide", "Delphi 2005"}, "unknown IDE \"Delphi 2005\""},
      {{"uninstall", "--ide", "d7", "--ide", "3"}, "unknown IDE \"3\""},
      {{"components", "--dir", "$VENDOR", "--ide", "xe2"}, "unknown IDE \"xe2\""},
      {{"install", "--dir", "$VENDOR", "--only", "ExpressNothing"},
       "unknown component \"ExpressNothing\" (--only)"},
      {{"install", "--dir", "$VENDOR", "--skip", "Nope"}, "unknown component \"Nope\" (--skip)"},
  };
  // Compared once, after the last row: a difference proves that some row wrote to the registry,
  // not which one.
  const std::string registry_before = RegistryText();
  for (const UsageCase& usage : cases) {
    const std::vector<std::string> args = Expand(usage.args);
    const CliResult result = Cli(args);
    std::string message = usage.message;
    // Replaces the first "$TEMP" only, so a message may hold no more than one. The test for npos
    // is needed because replace throws when the position is past the end.
    if (const auto at = message.find("$TEMP"); at != std::string::npos) message.replace(at, 5, dir_.path());
    SCOPED_TRACE(::testing::PrintToString(args));
    EXPECT_EQ(result.exit_code, ExitBadUsage);
    EXPECT_NE(result.err.find(message), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
  EXPECT_EQ(RegistryText(), registry_before);
}

TEST_F(CliUsageTest, UnknownNamesListTheValidOnes) {
  const CliResult ide = Cli({"install", "--dir", Vendor(), "--ide", "Delphi 2005"});
  // The match starts at the "0" and ends after the third IDE, so it pins numbers, names, short
  // names and order, but not the text around them.
  EXPECT_NE(ide.err.find("0  Delphi 7 (d7)\n  1  RAD Studio XE2 (d16)\n  2  RAD Studio 10.2 (d25)"),
            std::string::npos)
      << ide.err;
  const CliResult component = Cli({"install", "--dir", Vendor(), "--only", "ExpressNothing"});
  // The newline and two spaces at the front and the newline at the end make these whole rows, one
  // directly after the other.
  EXPECT_NE(component.err.find("\n  ExpressCore Library\n  ExpressCommon Library\n"), std::string::npos)
      << component.err;
  // Searched for on its own, since other components may be listed in between.
  EXPECT_NE(component.err.find("\n  ExpressQuantumGrid\n"), std::string::npos);
}

TEST_F(CliUsageTest, AMalformedRegistryFileIsBadInputNamingTheFile) {
  // The key's line lacks its closing bracket and "broken" is no value line, while the first line
  // is the usual header.
  WriteFile(sandbox_.registry_file,
            "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE\r\nbroken\r\n");
  // One command that only lists and one that would change the machine: both must stop at the file,
  // with the same exit code as a bad command line.
  for (const auto& args : std::vector<std::vector<std::string>>{{"ides"}, {"uninstall", "--all"}}) {
    const CliResult result = Cli(args);
    EXPECT_EQ(result.exit_code, ExitBadUsage) << args[0];
    EXPECT_NE(result.err.find(sandbox_.registry_file), std::string::npos) << result.err;
  }
}

TEST_F(CliUsageTest, HelpAndVersion) {
  const CliResult program = Cli({"--help"});
  EXPECT_EQ(program.exit_code, ExitDone);
  for (const char* command :
       {"ides", "components", "install", "uninstall", "search-new-packages", "profile"}) {
    // The leading newline and spaces keep "install" from matching inside "uninstall"; the trailing
    // space keeps it from matching the start of a longer word.
    EXPECT_NE(program.out.find(std::string("\n  ") + command + " "), std::string::npos) << command;
    const CliResult help = Cli({command, "--help"});
    EXPECT_EQ(help.exit_code, ExitDone) << command;
    // Searching backwards from position 0 can match only at the very start, so nothing may be
    // printed before the usage line.
    EXPECT_EQ(help.out.rfind(std::string("Usage: quaystone-cli ") + command, 0), 0u) << help.out;
  }
  // What stands before --help is read; what follows it is not.
  const CliResult install = Cli({"install", "--bogus", "--help"});
  EXPECT_EQ(install.exit_code, ExitBadUsage);
  const CliResult install_help = Cli({"install", "--dir", "nowhere", "--help"});
  // Help wins before the folder is looked at: without --help, a --dir that does not exist ends in
  // "not a folder".
  EXPECT_EQ(install_help.exit_code, ExitDone);
  EXPECT_NE(install_help.out.find("--on-error continue|stop"), std::string::npos);

  // "help COMMAND" is "COMMAND --help", "help" alone the program's help.
  EXPECT_EQ(Cli({"help"}).out, program.out);
  for (const char* command : {"install", "profile"}) {
    const CliResult help = Cli({"help", command});
    EXPECT_EQ(help.exit_code, ExitDone) << command;
    EXPECT_EQ(help.out, Cli({command, "--help"}).out) << command;
  }

  // The name and three parts of the version, whatever the build number.
  const std::string project_version = QUAYSTONE_PROJECT_VERSION;
  const CliResult version = Cli({"--version"});
  EXPECT_EQ(version.exit_code, ExitDone);
  EXPECT_EQ(version.out, "quaystone-cli " + project_version.substr(0, project_version.rfind('.')) + "\n");
}

}  // namespace
}  // namespace quaystone::testing
