#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "cli/cli_sandbox.h"
#include "platform/paths.h"
#include "util/file_routines.h"

namespace quaystone::testing {
namespace {

constexpr const char* kCore = "ExpressCore Library";

// Bad input of every kind ends in a message that names the file at fault and
// leaves every IDE setting as it was: the registry file and the option files.
class BadInputTest : public CliSandboxTest {
 protected:
  std::map<std::string, std::string> Settings() const {
    std::map<std::string, std::string> settings{{sandbox_.registry_file, ReadFile(sandbox_.registry_file)}};
    for (const auto& entry : std::filesystem::recursive_directory_iterator(ToFsPath(sandbox_.root))) {
      if (entry.path().filename() == "EnvOptions.proj") {
        settings[FromFsPath(entry.path())] = ReadFile(FromFsPath(entry.path()));
      }
    }
    return settings;
  }

  std::string OptionFile() const {
    return sandbox_.app_data_folder + "/Embarcadero/BDS/19.0/EnvOptions.proj";
  }

  std::vector<std::string> InstallCore() const {
    return {"install", "--dir", Vendor(), "--ide", "d25", "--only", kCore, "--on-error", "stop"};
  }

  // Runs the command and expects the exit code, the file named on standard
  // error (or, for a run, in its log) and the settings untouched.
  void ExpectRejected(const std::vector<std::string>& args, int exit_code, const std::string& file) {
    const auto before = Settings();
    const CliResult result = Cli(args);
    EXPECT_EQ(result.exit_code, exit_code) << args[0] << "\n" << result.err;
    EXPECT_NE((result.err + result.out).find(file), std::string::npos) << args[0] << "\n" << result.err;
    EXPECT_EQ(Settings(), before) << args[0];
  }
};

TEST_F(BadInputTest, AnInstallationFileDirectoryThatIsNoFolderIsRefused) {
  WriteFile(dir_ / "file", "not a folder");
  for (const std::string& dir : {dir_ / "file", dir_ / "file/below"}) {
    for (const char* command : {"components", "install", "search-new-packages"}) {
      ExpectRejected({command, "--dir", dir}, 2, dir);
    }
  }
}

TEST_F(BadInputTest, AnUnreadableInstallationFileDirectoryInstallsNothing) {
  const std::string dir = dir_ / "locked";
  CopyFiles(Vendor() + "/" + kCore + "/Sources/*.*", dir + "/" + kCore + "/Sources/");
  std::filesystem::permissions(ToFsPath(dir), std::filesystem::perms::none);
  std::error_code error;
  std::filesystem::directory_iterator probe(ToFsPath(dir), error);
  if (!error) {
    std::filesystem::permissions(ToFsPath(dir), std::filesystem::perms::owner_all);
    GTEST_SKIP() << "these rights read any folder, so no folder here is unreadable";
  }
  ExpectRejected({"install", "--dir", dir}, 2, dir);
  std::filesystem::permissions(ToFsPath(dir), std::filesystem::perms::owner_all);
}

TEST_F(BadInputTest, ARegistryFileThatIsAFolderIsRefused) {
  const std::string registry = sandbox_.registry_file;
  const std::string registry_text = ReadFile(registry);
  sandbox_.registry_file = dir_ / "registry-folder";
  ForceDirectories(sandbox_.registry_file);
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"ides"}, {"components", "--dir", Vendor()}, InstallCore(), {"uninstall", "--all"}}) {
    const CliResult result = Cli(args);
    EXPECT_EQ(result.exit_code, 2) << args[0] << "\n" << result.err;
    EXPECT_NE(result.err.find(sandbox_.registry_file), std::string::npos) << args[0] << "\n" << result.err;
  }
  EXPECT_EQ(ReadFile(registry), registry_text);
  EXPECT_TRUE(std::filesystem::is_empty(ToFsPath(sandbox_.registry_file)));
}

// The option file is read before the run changes anything, so a damaged one
// ends an install or an uninstall with its name and nothing changed.
TEST_F(BadInputTest, ATruncatedOptionFileEndsTheRunBeforeAnyChange) {
  ASSERT_EQ(Cli(InstallCore()).exit_code, 0);
  const std::string text = ReadFile(OptionFile());
  WriteFile(OptionFile(), text.substr(0, text.size() / 2));
  ExpectRejected(InstallCore(), 4, OptionFile());
  ExpectRejected({"uninstall", "--ide", "d25"}, 4, OptionFile());
}

// A profile is read as INI text whatever it holds; one of random bytes lists
// no component, and an install says which file it read.
TEST_F(BadInputTest, AProfileOfRandomBytesInstallsNothingAndIsNamed) {
  const std::string program = dir_ / "program/quaystone-cli";
  ForceDirectories(dir_ / "program");
  CopySingleFile(QUAYSTONE_CLI, program, true);
  std::filesystem::permissions(ToFsPath(program), std::filesystem::perms::owner_all);
  std::mt19937 random(20261221);
  std::string bytes(64 * 1024, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xFF);
  const std::string profile = dir_ / "program/Profile.ini";
  WriteFile(profile, bytes);

  const auto before = Settings();
  ProcessCommand command;
  command.program = program;
  command.environment = {{"QUAYSTONE_REGISTRY", sandbox_.registry_file},
                         {"APPDATA", sandbox_.app_data_folder},
                         {"TMPDIR", temp_folder_}};
  std::string err;
  auto run = [&](std::vector<std::string> args) {
    err.clear();
    command.arguments = std::move(args);
    return RunProcess(command,
                      [&](const std::string& line, ProcessStream stream) {
                        if (stream == ProcessStream::StandardError) err += line + "\n";
                      })
        .exit_code;
  };
  EXPECT_EQ(run({"profile", "path"}), 0);
  EXPECT_EQ(run({"install", "--dir", Vendor()}), 2);
  EXPECT_NE(err.find(profile), std::string::npos) << err;
  EXPECT_EQ(run({"install", "--dir", Vendor(), "--only", kCore}), 2);
  EXPECT_EQ(Settings(), before);
  EXPECT_EQ(ReadFile(profile), bytes);
}

// A package source of 10 MB on one line is read and handed to the compiler
// like any other; its compile fails, and with --on-error stop the run ends
// there, before any setting changed.
TEST_F(BadInputTest, APackageSourceOfTenMegabytesOnOneLineFailsItsCompileOnly) {
  const std::string source = PackageSource(kCore, "dxCoreRS25");
  WriteFile(source, std::string(10 * 1024 * 1024, 'x'));
  const CliResult components = Cli({"components", "--dir", Vendor(), "--ide", "d25"});
  EXPECT_EQ(components.exit_code, 0) << components.err;
  ExpectRejected(InstallCore(), 4, "Compiling package " + source);
}

}  // namespace
}  // namespace quaystone::testing
