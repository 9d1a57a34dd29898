// The commands run in-process, on a sandbox with a small catalogue of their own.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "cli/cli.h"
#include "cli_sandbox.h"
#include "platform/file_io.h"
#include "platform/known_folders.h"
#include "platform/registry_file.h"
#include "support/undeletable_file.h"

namespace quaystone::testing {
namespace {

constexpr const char* kSmallProfile =
    "[ExpressCore Library]\r\nRequiredPackages = dxCore, dcldxCore\r\nIsBase = 1\r\n"
    "[ExpressCommon Library]\r\nRequiredPackages = dxComn\r\nOutdatedPackages = dxOldComn\r\n";

class CliInProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SandboxOptions options;
    options.root = dir_ / "machine";
    options.ides = {SandboxIde{SandboxIde::RadStudio102, true, true, {}}};
    sandbox_ = BuildSandbox(options);
    WriteFile(program_folder_ + PathDelim + "Profile.ini", kSmallProfile);
    OverrideKnownFolder(KnownFolder::ApplicationData, sandbox_.app_data_folder);
    OverrideKnownFolder(KnownFolder::Executable, program_folder_);
    environment_.open_registry = [this] { return OpenRegistryFile(sandbox_.registry_file); };
  }
  void TearDown() override {
    OverrideKnownFolder(KnownFolder::ApplicationData, std::nullopt);
    OverrideKnownFolder(KnownFolder::Executable, std::nullopt);
  }

  int Run(const std::vector<std::string>& args) {
    out_.str("");
    err_.str("");
    return RunCli(args, out_, err_, environment_);
  }
  std::vector<std::string> OutLines() const { return SplitText(out_.str()); }

  TempDir dir_;
  std::string program_folder_ = dir_ / "program";
  Sandbox sandbox_;
  CliEnvironment environment_;
  std::ostringstream out_;
  std::ostringstream err_;
};

TEST_F(CliInProcessTest, AStopRequestEndsTheRunAtTheStopCheckThatSeesIt) {
  int stop_checks = 0;
  environment_.stop_requested = [&] { return ++stop_checks == 11; };
  // One compile after the other: the stop comes where the sequential run checks.
  EXPECT_EQ(Run({"install", "--dir", sandbox_.vendor_folder, "--jobs", "1"}), ExitStoppedOrFailed);
  EXPECT_EQ(RunMessages(err_.str()),
            "The run was stopped.\n"
            "RAD Studio 10.2 (d25) is left half-installed.\n"
            "To complete the install: quaystone-cli install --dir \"" +
                sandbox_.vendor_folder +
                "\" --jobs 1 --ide d25\n"
                "To remove what it installed: quaystone-cli uninstall --ide d25\n");
  EXPECT_EQ(stop_checks, 11);  // none after the one that stopped the run
  const std::vector<std::string> lines = OutLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
            (std::vector<std::string>{"Stopped.", "Finished!"}));
  // Eight package steps of the uninstall (four catalogue packages, two
  // platforms), then Win32 and Win64 of dxCore; the eleventh, dcldxCore's,
  // never compiled.
  EXPECT_NE(out_.str().find("Compiling package " + sandbox_.vendor_folder + PathDelim +
                            "ExpressCore Library" + PathDelim + "Packages" + PathDelim + "dxCoreRS25.dpk"),
            std::string::npos);
  EXPECT_EQ(out_.str().find("dcldxCoreRS25.dpk"), std::string::npos);
}

struct UndoJsonCase {
  const char* what;
  bool installed_before;
  std::vector<std::string> run;  // "" stands for the vendor folder
  int stop_at_check;             // 0: no stop
  bool registry_write_fails;     // the first write of the registry file
};

// With --json, a run that did not finish names its journal and the command
// that undoes it; that command, run as given, puts every setting back.
TEST_F(CliInProcessTest, TheJsonOfARunThatDidNotFinishCarriesTheRestoreCommand) {
  const std::string option_file = sandbox_.app_data_folder + "/Embarcadero/BDS/19.0/EnvOptions.proj";
  const std::vector<UndoJsonCase> cases = {
      {"an uninstall stopped after its first package steps",
       true,
       {"uninstall", "--all", "--json"},
       6,
       false},
      {"an install that a registry write ended", true, {"install", "--dir", "", "--json"}, 0, true},
  };
  for (const UndoJsonCase& c : cases) {
    SCOPED_TRACE(c.what);
    environment_.stop_requested = nullptr;
    if (c.installed_before) {
      ASSERT_EQ(Run({"install", "--dir", sandbox_.vendor_folder}), ExitDone) << err_.str();
    }
    const std::string registry_before = ReadFile(sandbox_.registry_file);
    const std::string option_file_before = ReadFile(option_file);
    int stop_checks = 0;
    if (c.stop_at_check > 0) environment_.stop_requested = [&] { return ++stop_checks == c.stop_at_check; };
    if (c.registry_write_fails) FailNextAtomicWriteAt(AtomicWriteStep::ReplaceTarget, sandbox_.registry_file);
    std::vector<std::string> args = c.run;
    for (std::string& arg : args)
      if (arg.empty()) arg = sandbox_.vendor_folder;

    ASSERT_EQ(Run(args), ExitStoppedOrFailed) << err_.str();
    const nlohmann::json document = nlohmann::json::parse(out_.str());
    ASSERT_TRUE(document["run_id"].is_string()) << out_.str();
    const std::string command = "quaystone-cli restore " + document["run_id"].get<std::string>();
    ASSERT_EQ(document["restore_command"], command) << out_.str();
    EXPECT_EQ(SplitText(err_.str()).back(), "To put back the settings that this run changed: " + command);

    environment_.stop_requested = nullptr;
    std::vector<std::string> restore;
    for (std::size_t start = 0, end = 0; end != std::string::npos; start = end + 1) {
      end = command.find(' ', start);
      restore.push_back(command.substr(start, end - start));
    }
    ASSERT_EQ(restore.front(), "quaystone-cli");
    restore.erase(restore.begin());
    ASSERT_EQ(Run(restore), ExitDone) << out_.str() << err_.str();
    EXPECT_EQ(ReadFile(sandbox_.registry_file), registry_before);
    EXPECT_EQ(ReadFile(option_file), option_file_before);
  }
}

// A clock that moves on by a second at every reading: every redraw is due.
std::function<std::chrono::steady_clock::time_point()> TickingClock() {
  auto now = std::make_shared<std::chrono::steady_clock::time_point>();
  return [now] { return *now += std::chrono::seconds(1); };
}

// The catalogue's uninstall steps (three packages, two platforms, and the
// outdated one) come before the compiles, and none of them counts: the line
// counts the five planned compiles (Win32: dxCore, dcldxCore, dxComn; Win64:
// dxCore, dxComn).
TEST_F(CliInProcessTest, TheTerminalLineCountsThePlannedCompilesAlone) {
  environment_.error_is_terminal = true;
  environment_.clock = TickingClock();
  ASSERT_EQ(Run({"install", "--dir", sandbox_.vendor_folder, "--win64"}), ExitDone) << err_.str();
  EXPECT_EQ(out_.str().find('\x1b'), std::string::npos);  // the line stays on the terminal
  const std::string terminal = err_.str();
  const std::regex counts("\r\x1b\\[K([0-9]+)% ([0-9]+)/([0-9]+) RAD Studio 10.2");
  int shown = 0;
  int last_done = -1;
  for (std::sregex_iterator match(terminal.begin(), terminal.end(), counts), end; match != end; ++match) {
    const int done = std::stoi((*match)[2]);
    EXPECT_EQ(std::stoi((*match)[3]), 5) << match->str();
    EXPECT_EQ(std::stoi((*match)[1]), done * 100 / 5) << match->str();
    EXPECT_GE(done, last_done);
    last_done = done;
    ++shown;
  }
  EXPECT_GT(shown, 5);
  EXPECT_EQ(last_done, 5);
  // Cleared before the summary, which follows on lines of its own.
  EXPECT_NE(terminal.find("\r\x1b[KSummary: done\n"), std::string::npos) << terminal;
  EXPECT_EQ(RunSummaryText(terminal).find('\x1b'), std::string::npos);
}

// Standard error is no terminal (CI, tee): plain lines, one at each new IDE
// and then one every ten seconds at most, and no escape sequence.
TEST_F(CliInProcessTest, WithoutATerminalProgressComesAsPlainLinesEveryTenSeconds) {
  environment_.clock = TickingClock();
  ASSERT_EQ(Run({"install", "--dir", sandbox_.vendor_folder, "--win64"}), ExitDone) << err_.str();
  EXPECT_EQ(err_.str().find('\x1b'), std::string::npos);
  const std::regex plain(
      "Progress: [0-9]+% [0-9]+/5 RAD Studio 10.2( Win32| Win64)?, ([0-9]+):([0-9]+) elapsed.*");
  std::vector<int> seconds;
  for (const std::string& line : SplitText(err_.str())) {
    if (!line.starts_with("Progress: ")) continue;
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, plain)) << line;
    seconds.push_back(std::stoi(match[2]) * 60 + std::stoi(match[3]));
  }
  ASSERT_GE(seconds.size(), 2u) << err_.str();
  for (std::size_t index = 1; index < seconds.size(); ++index)
    EXPECT_GE(seconds[index] - seconds[index - 1], 10);
}

TEST_F(CliInProcessTest, ProfileCommandsUseTheCustomProfileBesideTheProgram) {
  ASSERT_EQ(Run({"profile", "show"}), ExitDone);
  EXPECT_EQ(out_.str(),
            "Current Profile: <Custom>\n"
            "ExpressCore Library (base)\n"
            "  required: dxCore, dcldxCore\n"
            "ExpressCommon Library\n"
            "  required: dxComn\n"
            "  outdated: dxOldComn\n");
  const std::string custom = program_folder_ + PathDelim + "Profile.ini";
  ASSERT_EQ(Run({"profile", "path"}), ExitDone);
  EXPECT_EQ(out_.str(), custom + "\n");

  ASSERT_EQ(Run({"profile", "delete"}), ExitDone);
  EXPECT_FALSE(FileExists(custom));
  ASSERT_EQ(Run({"profile", "delete"}), ExitDone);
  EXPECT_EQ(err_.str(), "There is no custom profile: " + custom + "\n");

  ASSERT_EQ(Run({"profile", "export"}), ExitDone);
  EXPECT_EQ(out_.str(), custom + "\n");
  EXPECT_NE(ReadFile(custom).find("[ExpressSkins Library]"), std::string::npos);
}

TEST_F(CliInProcessTest, ACustomProfileThatCannotBeDeletedIsAnErrorNamingIt) {
  const std::string custom = program_folder_ + PathDelim + "Profile.ini";
  ASSERT_TRUE(FileExists(custom));
  const UndeletableFile undeletable(custom);
  if (!undeletable.made()) GTEST_SKIP() << "this file system cannot keep a file from being deleted";

  EXPECT_EQ(Run({"profile", "delete"}), ExitBadUsage);
  EXPECT_TRUE(out_.str().empty()) << out_.str();
  EXPECT_TRUE(err_.str().starts_with("Cannot delete the custom profile " + custom + ": ")) << err_.str();
  EXPECT_TRUE(FileExists(custom));
}

}  // namespace
}  // namespace quaystone::testing
