/*
 * Installs one component with --ide64 into a sandbox machine that has RAD Studio 13 alone, then
 * checks what the registry and the package folders hold for the 32-bit and the 64-bit IDE. The
 * tests read the registry as text: KeyValues cuts out the lines of one key, and RegisteredFiles
 * turns those of a package list into file paths. One test compares the state before the install
 * with the state after the uninstall; the other starts from a package that the user has disabled.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/cli_sandbox.h"

namespace quaystone::testing {
namespace {

constexpr const char* kUserKey = "HKEY_CURRENT_USER\\SOFTWARE\\Embarcadero\\BDS\\37.0";

// The value lines of one registry key, as the registry file holds them.
std::vector<std::string> KeyValues(const std::string& registry, const std::string& key) {
  std::vector<std::string> values;
  bool inside = false;
  for (const std::string& line : SplitText(registry)) {
    std::string text = line;
    if (!text.empty() && text.back() == '\r') text.pop_back();
    if (text.rfind("[", 0) == 0) {
      // The whole header line is compared, closing bracket included, so asking for "Known
      // Packages" does not also return the values of "Known Packages x64" or of a subkey.
      inside = text == "[" + key + "]";
    } else if (inside && !text.empty()) {
      values.push_back(text);
    }
  }
  return values;
}

// The file paths named by the values of a package list that contain the text.
std::vector<std::string> RegisteredFiles(const std::string& registry, const std::string& list,
                                         const std::string& text) {
  std::vector<std::string> files;
  for (const std::string& value : KeyValues(registry, std::string(kUserKey) + "\\" + list)) {
    // The text is looked for in the whole value line, so a match in the description after the
    // equals sign counts too.
    if (value.find(text) == std::string::npos) continue;
    // Takes the name between the first quote and the quote before the equals sign: in "/a.bpl"="x"
    // that quote is at index 7, so 6 characters from index 1 give /a.bpl.
    files.push_back(value.substr(1, value.find("\"=") - 1));
  }
  return files;
}

// The iterator throws when the folder does not exist, so the folder itself has to be there before
// the install and after the uninstall. The order of the result is unspecified, which does not
// matter while callers compare it with an empty list.
std::vector<std::string> FilesBelow(const std::string& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  }
  return files;
}

class CliIde64Test : public CliSandboxTest {
 protected:
  void SetUp() override {
    SandboxOptions options;
    options.ides = {DefaultSandboxIde(SandboxIde::RadStudio13)};
    BuildMachine(options);
  }
  std::string EnvOptions() const {
    return ReadFile(sandbox_.app_data_folder + "/Embarcadero/BDS/37.0/EnvOptions.proj");
  }
  std::string CommonFolder() const {
    return sandbox_.root + "/Users/Public/Documents/Embarcadero/Studio/37.0";
  }
};

TEST_F(CliIde64Test, InstallsIntoTheSixtyFourBitIDEAndUninstallLeavesNothing) {
  const std::string registry_before = RegistryText();
  const std::string options_before = EnvOptions();
  // The uninstall is later expected to leave this folder empty, which only shows a complete
  // removal if it was empty at the start.
  ASSERT_TRUE(FilesBelow(CommonFolder()).empty());

  const CliResult install = Cli({"install", "--dir", Vendor(), "--only", "ExpressCore Library", "--ide64"});
  ASSERT_EQ(install.exit_code, ExitDone) << install.err << install.out;
  EXPECT_EQ(std::count(install.out_lines.begin(), install.out_lines.end(), "Error."), 0) << install.out;

  const std::string registry = RegistryText();
  // The design package for each IDE, each a file in that IDE's BPL folder.
  const std::vector<std::string> ide64_files = RegisteredFiles(registry, "Known Packages x64", "dxCore");
  // Comparing the whole list also proves that nothing else with dxCore in its line, such as the
  // runtime package, was registered.
  EXPECT_EQ(ide64_files, (std::vector<std::string>{CommonFolder() + "/Bpl/Win64/dcldxCoreRS37.bpl"}));
  EXPECT_EQ(RegisteredFiles(registry, "Known Packages", "dxCore"),
            (std::vector<std::string>{CommonFolder() + "/Bpl/dcldxCoreRS37.bpl"}));
  for (const std::string& file : ide64_files) EXPECT_TRUE(FileExists(file)) << file;
  EXPECT_EQ(KeyValues(registry, std::string(kUserKey) + "\\Environment Variables x64"),
            (std::vector<std::string>{"\"DXVCL\"=\"" + Vendor() + "\""}));
  EXPECT_EQ(KeyValues(registry, std::string(kUserKey) + "\\Environment Variables"),
            (std::vector<std::string>{"\"DXVCL\"=\"" + Vendor() + "\""}));

  const CliResult uninstall = Cli({"uninstall", "--all"});
  ASSERT_EQ(uninstall.exit_code, ExitDone) << uninstall.err;
  EXPECT_EQ(RegistryText(), registry_before);
  EXPECT_EQ(EnvOptions(), options_before);
  EXPECT_EQ(FilesBelow(CommonFolder()), std::vector<std::string>{});
  EXPECT_FALSE(DirectoryExists(Vendor() + "/Library"));
}

// An entry that the user disabled in the 64-bit IDE is enabled by the install,
// as the 32-bit registration does with its own list.
TEST_F(CliIde64Test, RegistrationTakesThePackageOutOfTheDisabledList) {
  const std::string disabled = CommonFolder() + "/Bpl/Win64/dcldxCoreRS37.bpl";
  std::string registry = RegistryText();
  const std::string key = "[" + std::string(kUserKey) + "\\Disabled Packages x64]";
  const std::size_t at = registry.find(key);
  ASSERT_NE(at, std::string::npos);
  // Goes in right after the header line, as the first value of the key, with the line ending of
  // the registry file.
  registry.insert(registry.find('\n', at) + 1, "\"" + disabled + "\"=\"ExpressCore\"\r\n");
  WriteFile(sandbox_.registry_file, registry);

  const CliResult install = Cli({"install", "--dir", Vendor(), "--only", "ExpressCore Library", "--ide64"});
  ASSERT_EQ(install.exit_code, ExitDone) << install.err;
  EXPECT_EQ(RegisteredFiles(RegistryText(), "Disabled Packages x64", "dxCore"), std::vector<std::string>{});
  EXPECT_EQ(RegisteredFiles(RegistryText(), "Known Packages x64", "dxCore"),
            std::vector<std::string>{disabled});
}

}  // namespace
}  // namespace quaystone::testing
