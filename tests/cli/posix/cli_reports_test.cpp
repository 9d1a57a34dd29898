/*
 * Checks the commands that report without installing: the detected IDEs, the component tree,
 * unknown package sources and the profile. Most tests read the JSON form for exact values and then
 * the text form for its layout. Tests that need a different machine build it with BuildMachine
 * before they run a command, and two others write files into the sandbox first.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "cli/cli_sandbox.h"

namespace quaystone::testing {
namespace {

using nlohmann::json;

class CliReportsTest : public CliSandboxTest {};

// Turns the component array into an object from name to state, so a test can look up a component
// without knowing its position. If a name came twice, the later state would win.
json StatesOf(const json& ide) {
  json states = json::object();
  for (const json& component : ide["components"])
    states[component["name"].get<std::string>()] = component["state"];
  return states;
}

TEST_F(CliReportsTest, IdesListsEachDetectedIDEWithWhatItCanDo) {
  const CliResult result = Cli({"ides", "--json"});
  ASSERT_EQ(result.exit_code, ExitDone) << result.err;
  // The comparison covers the whole document. The order of keys within an object does not matter,
  // but the order of the IDEs and of their libraries does, and an added field fails the test.
  const json expected = json::parse(R"({"ides": [
    {"index": 0, "name": "Delphi 7", "version_tag": "d7", "package_suffix": "D7", "win64": false,
     "cpp_builder": false, "libraries": ["IBX", "TeeChart", "BDE"], "last_install_folder": null},
    {"index": 1, "name": "RAD Studio XE2", "version_tag": "d16", "package_suffix": "RS16", "win64": false,
     "cpp_builder": false, "libraries": ["IBX", "TeeChart", "BDE"], "last_install_folder": null},
    {"index": 2, "name": "RAD Studio 10.2", "version_tag": "d25", "package_suffix": "RS25", "win64": true,
     "cpp_builder": true, "libraries": ["IBX", "TeeChart", "FireDAC", "BDE"], "last_install_folder": null}]})");
  EXPECT_EQ(json::parse(result.out), expected);

  const CliResult text = Cli({"ides"});
  // One heading line and one line for each of the three IDEs.
  ASSERT_EQ(text.out_lines.size(), 4u) << text.out;
  // rfind with position 0 can match only at the very start, so a result of 0 means that the line
  // begins with this text.
  EXPECT_EQ(text.out_lines[0].rfind("Index  Name ", 0), 0u);
  EXPECT_EQ(text.out_lines[3].rfind("2      RAD Studio 10.2  d25  RS25    yes    yes ", 0), 0u) << text.out;
}

TEST_F(CliReportsTest, IdesWithoutIDEs) {
  SandboxOptions options;
  // An empty list gives a machine without IDEs, which must yield a plain sentence as text and an
  // empty array as JSON.
  options.ides = {};
  BuildMachine(options);
  EXPECT_EQ(Cli({"ides"}).out, "No IDE is installed.\n");
  EXPECT_EQ(json::parse(Cli({"ides", "--json"}).out), json::parse(R"({"ides": []})"));
}

TEST_F(CliReportsTest, ComponentsShowsTheTreeOfTheChosenIDEs) {
  SandboxOptions options;
  // Leaving out this one component gives two different states below: not_found for the component
  // itself and missing for one that depends on it.
  options.omitted_components = {"XP Theme Manager"};
  BuildMachine(options);
  // An IDE can be chosen by its name in any letter case or by its index: here the first choice is
  // index 1 and the second is Delphi 7.
  const CliResult result =
      Cli({"components", "--dir", Vendor(), "--ide", "RAD STUDIO xe2", "--ide", "0", "--json"});
  ASSERT_EQ(result.exit_code, ExitDone) << result.err;
  const json document = json::parse(result.out);
  EXPECT_EQ(document["install_file_dir"], Vendor());
  EXPECT_EQ(document["version"], "16.1.4");
  ASSERT_EQ(document["ides"].size(), 2u);  // in detection order, whatever the order asked
  EXPECT_EQ(document["ides"][0]["name"], "Delphi 7");
  EXPECT_EQ(document["ides"][1]["index"], 1);
  for (const json& ide : document["ides"]) {
    const json states = StatesOf(ide);
    EXPECT_EQ(states["ExpressCore Library"], "install");
    EXPECT_EQ(states["XP Theme Manager"], "not_found");
    // ExpressLibrary's package requires the theme manager's.
    EXPECT_EQ(states["ExpressLibrary"], "missing");
    // selected_count must cover just the components in state "install", so those that are
    // not_found or missing add nothing to it.
    int installable = 0;
    for (const auto& [name, state] : states.items()) installable += state == "install" ? 1 : 0;
    EXPECT_EQ(ide["selected_count"], installable);
    EXPECT_EQ(ide["components"][0],
              json::parse(R"({"name": "ExpressCore Library", "state": "install", "base": true})"));
    // Neither chosen IDE supports Win64 or C++Builder, hence not_supported. RAD Studio 10.2, shown
    // as text below, does support Win64, and there the option is merely off.
    EXPECT_EQ(ide["options"], json::parse(R"([{"name": "Add Browsing Path", "state": "on"},
      {"name": "Use Native Look and Feel as Default", "state": "on"},
      {"name": "Compile Win64 Library", "state": "not_supported"},
      {"name": "Install to C++Builder", "state": "not_supported"}])"));
  }

  const CliResult text = Cli({"components", "--dir", Vendor(), "--ide", "d25"});
  EXPECT_NE(text.out.find("\n  [x] ExpressCore Library\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("\n  [-] XP Theme Manager  (Not Found)\n"), std::string::npos);
  EXPECT_NE(text.out.find("\n  [-] ExpressLibrary  (Missing Components)\n"), std::string::npos);
  EXPECT_NE(text.out.find("\n  [ ] Compile Win64 Library\n"), std::string::npos);
}

TEST_F(CliReportsTest, ComponentsOfAFolderWithoutSources) {
  // Writing this file creates the folder, which then exists but holds no package source.
  WriteFile(dir_ / "empty/.keep", "");
  // The last argument is the working directory that the relative path starts from. The reported
  // folder loses both the leading "./" and the trailing slash.
  const CliResult result = Cli({"components", "--dir", "./empty/", "--ide", "d7", "--json"}, dir_.path());
  ASSERT_EQ(result.exit_code, ExitDone) << result.err;
  const json document = json::parse(result.out);
  EXPECT_EQ(document["install_file_dir"], dir_ / "empty");  // absolute, as it goes into the IDE's settings
  EXPECT_EQ(document["version"], "n/a");
  EXPECT_EQ(document["ides"][0]["selected_count"], 0);
  for (const json& component : document["ides"][0]["components"]) EXPECT_EQ(component["state"], "not_found");
}

TEST_F(CliReportsTest, SearchNewPackagesListsUnknownSourcesOnePerLine) {
  const std::string unknown = Vendor() + "/ExpressBars/Packages/dxBarShinyRS25.dpk";
  WriteFile(unknown, "package dxBarShinyRS25;\nend.\n");
  // This second file must stay out of the result, which the comparison with the entire output
  // makes sure of.
  WriteFile(Vendor() + "/ExpressBars/Packages/dxBarRS99.dpk", "package dxBarRS99;\nend.\n");
  const CliResult result = Cli({"search-new-packages", "--dir", Vendor()});
  EXPECT_EQ(result.exit_code, ExitDone) << result.err;
  EXPECT_EQ(result.out, unknown + "\n");
}

TEST_F(CliReportsTest, ProfileExportAndShowTheBuiltInCatalogue) {
  const std::string file = dir_ / "exported.ini";
  const CliResult exported = Cli({"profile", "export", file});
  ASSERT_EQ(exported.exit_code, ExitDone) << exported.err;
  EXPECT_EQ(exported.out, file + "\n");
  EXPECT_NE(ReadFile(file).find("[ExpressCore Library]"), std::string::npos);

  const CliResult shown = Cli({"profile", "show"});
  EXPECT_EQ(shown.exit_code, ExitDone);
  // Matching at position 0 pins the heading and also that the base component comes first in the
  // catalogue.
  EXPECT_EQ(
      shown.out.rfind(
          "Current Profile: <Built-in>\nExpressCore Library (base)\n  required: dxCore, dcldxCore\n", 0),
      0u)
      << shown.out;
  EXPECT_NE(shown.out.find("\nExpressSpreadSheet\n"), std::string::npos);
  EXPECT_NE(shown.out.find("  outdated: cxSpreadSheet, dclcxSpreadSheet\n"), std::string::npos);

  const CliResult path = Cli({"profile", "path"});
  // The expected profile lies in the folder of the executable. The file name is appended directly
  // because ExtractFilePath keeps the trailing separator.
  EXPECT_EQ(path.out, std::string(ExtractFilePath(QUAYSTONE_CLI)) + "Profile.ini\n");
}

}  // namespace
}  // namespace quaystone::testing
