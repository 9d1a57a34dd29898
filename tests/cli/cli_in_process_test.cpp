// The commands run in-process, on a sandbox with a small catalogue of their own.
#include <gtest/gtest.h>

#include <regex>
#include <sstream>

#include "cli/cli.h"
#include "cli_sandbox.h"
#include "platform/known_folders.h"
#include "platform/registry_file.h"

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
  EXPECT_EQ(Run({"install", "--dir", sandbox_.vendor_folder}), ExitStoppedOrFailed);
  EXPECT_EQ(err_.str(), "");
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

TEST_F(CliInProcessTest, TheIndicatorCountsEveryPackageStepOfTheRun) {
  int stop_checks = 0;
  environment_.stop_requested = [&] {
    ++stop_checks;
    return false;
  };
  environment_.error_is_terminal = true;
  ASSERT_EQ(Run({"install", "--dir", sandbox_.vendor_folder, "--win64"}), ExitDone) << err_.str();
  EXPECT_EQ(out_.str().find('\x1b'), std::string::npos);  // the indicator stays on the terminal
  const std::string indicator = err_.str();
  const std::regex step("Package steps: ([0-9]+) done, ([0-9]+) to do");
  int shown = 0;
  int last_done = -1;
  for (std::sregex_iterator match(indicator.begin(), indicator.end(), step), end; match != end; ++match) {
    const int done = std::stoi((*match)[1]);
    EXPECT_EQ(done + std::stoi((*match)[2]), stop_checks) << match->str();
    EXPECT_GE(done, last_done);
    last_done = done;
    ++shown;
  }
  EXPECT_GT(shown, stop_checks);  // drawn again around every log line
  EXPECT_EQ(last_done, stop_checks - 1);
  EXPECT_TRUE(indicator.ends_with("\r\x1b[K"));  // and cleared at the end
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

}  // namespace
}  // namespace quaystone::testing
