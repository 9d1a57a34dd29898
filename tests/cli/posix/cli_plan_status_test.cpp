/*
 * Runs the command line tool on a sandbox machine and checks what it says about planned and
 * existing installs. The first test compares the whole sandbox tree before and after dry runs,
 * then does a real install so that the next pass starts from an installed machine. The second
 * breaks an install by deleting a folder and reads the damage back from the status command. The
 * third reads the profile and the search for new packages as JSON.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "cli/cli_sandbox.h"
#include "support/whole_tree.h"

namespace quaystone::testing {
namespace {

using nlohmann::json;

class CliPlanStatusTest : public CliSandboxTest {
 protected:
  // Extra arguments go at the end, after the fixed choice of one component, Win64 and the d25 IDE.
  // The result comes back unchecked, so each caller has to test exit_code itself.
  CliResult InstallCore(std::vector<std::string> more = {}) const {
    std::vector<std::string> args{"install", "--dir", Vendor(), "--only", "ExpressCore Library",
                                  "--win64", "--ide", "d25"};
    args.insert(args.end(), more.begin(), more.end());
    return Cli(args);
  }
  std::string Root() const { return sandbox_.root; }
};

// A dry run of either command, before and after an install, changes nothing
// on the machine and prints the plan.
TEST_F(CliPlanStatusTest, DryRunsChangeNothingAndPrintThePlan) {
  // Round 0 sees the machine without an install. The real install that ends each round gives round
  // 1, and the uninstall plan after the loop, an installed machine to work on.
  for (int round = 0; round < 2; ++round) {
    const auto before = WholeTree(Root());
    const CliResult install = InstallCore({"--dry-run"});
    const CliResult uninstall = Cli({"uninstall", "--all", "--dry-run"});
    EXPECT_EQ(install.exit_code, ExitDone) << install.err;
    EXPECT_EQ(uninstall.exit_code, ExitDone) << uninstall.err;
    // Compared inside EXPECT_TRUE, so a failure prints the round and not two whole trees.
    EXPECT_TRUE(WholeTree(Root()) == before) << "round " << round;
    const std::string compiled =
        "  Win64 > dxCoreRS25 (ExpressCore Library): " + PackageSource("ExpressCore Library", "dxCoreRS25");
    EXPECT_NE(install.out.find("== RAD Studio 10.2: install\n"), std::string::npos) << install.out;
    EXPECT_NE(install.out.find(compiled + "\n"), std::string::npos) << install.out;
    EXPECT_NE(install.out.find("  Win32 > dcldxCoreRS25 in the IDE (Known Packages)\n"), std::string::npos);
    EXPECT_NE(install.out.find("DXVCL: " + Vendor() + "\n"), std::string::npos);
    // InstallCore names d25 alone, so no other IDE may have a section in the plan.
    EXPECT_EQ(install.out.find("== Delphi 7"), std::string::npos);
    ASSERT_EQ(InstallCore().exit_code, ExitDone);
  }
  const CliResult uninstall = Cli({"uninstall", "--ide", "d25", "--dry-run"});
  EXPECT_NE(uninstall.out.find("  DXVCL deleted (it was " + Vendor() + ")\n"), std::string::npos)
      << uninstall.out;
  EXPECT_NE(uninstall.out.find("  deleted folder: " + Vendor() + "/Library/Sources\n"), std::string::npos);
}

TEST_F(CliPlanStatusTest, StatusJsonTellsWhatIsInstalledAndWhatIsBroken) {
  ASSERT_EQ(InstallCore().exit_code, ExitDone);
  // Only the folder named by the library search path goes. The vendor folder and the registered
  // package lie outside it, which is why both are still expected to exist below.
  std::filesystem::remove_all(ToFsPath(Vendor() + "/Library/RAD Studio 10.2"));
  const CliResult result = Cli({"status", "--json", "--ide", "d25", "--ide", "d7"});
  ASSERT_EQ(result.exit_code, ExitDone) << result.err;
  const json document = json::parse(result.out);
  ASSERT_EQ(document["ides"].size(), 2u);
  // The command asked for d25 before d7, but the answer follows the detection index: 0 comes
  // first, then 2.
  const json& d7 = document["ides"][0];
  EXPECT_EQ(d7, json::parse(R"({"index": 0, "name": "Delphi 7", "installed": false, "install_folder": null,
    "install_folder_exists": false, "registered_packages": [], "missing_files": [], "stale_path_entries": []})"));
  const json& rs102 = document["ides"][1];
  EXPECT_EQ(rs102["index"], 2);
  EXPECT_EQ(rs102["installed"], true);
  EXPECT_EQ(rs102["install_folder"], Vendor());
  EXPECT_EQ(rs102["install_folder_exists"], true);
  ASSERT_EQ(rs102["registered_packages"].size(), 1u);
  const json& package = rs102["registered_packages"][0];
  EXPECT_EQ(package["component"], "ExpressCore Library");
  EXPECT_TRUE(package["file"].get<std::string>().ends_with("/dcldxCoreRS25.bpl"));
  EXPECT_EQ(package["list"], "Known Packages");
  EXPECT_EQ(package["file_exists"], true);
  // The deleted folder counts as a stale path entry, not as a missing file.
  EXPECT_EQ(rs102["missing_files"], json::array());
  const std::string library = Vendor() + "/Library/RAD Studio 10.2";
  // The raw string is closed and reopened around the path, which enters the JSON unescaped and so
  // must hold no quote or backslash.
  EXPECT_EQ(rs102["stale_path_entries"], json::parse(R"([
    {"list": "library search path", "platform": "Win32", "folder": ")" +
                                                     library + R"("},
    {"list": "library search path", "platform": "Win64", "folder": ")" +
                                                     library + R"(/Win64"}])"));

  const CliResult text = Cli({"status", "--ide", "d25"});
  // at() throws when there is no second line, so short output fails the test.
  EXPECT_EQ(text.out_lines.at(1), "Installed from " + Vendor()) << text.out;
  EXPECT_NE(text.out.find("Path entries whose folder no longer exists:\n  library search path (Win32): " +
                          library + "\n"),
            std::string::npos)
      << text.out;
}

TEST_F(CliPlanStatusTest, ProfileAndNewPackagesAsJson) {
  const json profile = json::parse(Cli({"profile", "show", "--json"}).out);
  EXPECT_EQ(profile["custom"], false);
  EXPECT_EQ(profile["file"], nullptr);
  ASSERT_FALSE(profile["components"].empty());
  EXPECT_EQ(profile["components"][0], json::parse(R"({"name": "ExpressCore Library", "base": true,
    "required_packages": ["dxCore", "dcldxCore"], "optional_packages": [], "outdated_packages": []})"));

  // The profile checked above lists only dxCore and dcldxCore for this component, so dxExtra is
  // unknown to it.
  const std::string extra = Vendor() + "/ExpressCore Library/Packages/dxExtraRS25.dpk";
  WriteFile(extra, "package dxExtraRS25;\nend.\n");
  const CliResult result = Cli({"search-new-packages", "--dir", Vendor(), "--json"});
  ASSERT_EQ(result.exit_code, ExitDone) << result.err;
  // The outer braces become a JSON object because each pair starts with a string, while {extra}
  // becomes an array of one path.
  EXPECT_EQ(json::parse(result.out), json({{"install_file_dir", Vendor()}, {"packages", {extra}}}));
}

}  // namespace
}  // namespace quaystone::testing
