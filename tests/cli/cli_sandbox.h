#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/paths.h"
#include "platform/process.h"
#include "sandbox/sandbox.h"
#include "support/temp_dir.h"

namespace quaystone::testing {

struct CliResult {
  int exit_code = -1;
  std::vector<std::string> out_lines;
  std::string out;  // the lines joined, each ending in "\n"
  std::string err;
};

inline std::string JoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

inline std::vector<std::string> SplitText(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

// The error stream of a run less the plain progress lines and the summary
// that ends it: the messages that the run had to say.
inline std::string RunMessages(const std::string& err) {
  std::string messages;
  for (const std::string& line : SplitText(err)) {
    if (line.starts_with("Summary: ")) break;
    if (!line.starts_with("Progress: ")) messages += line + "\n";
  }
  return messages;
}

// The summary that ends a run's error stream, from its "Summary: " line on.
inline std::string RunSummaryText(const std::string& err) {
  const std::size_t at = err.rfind("Summary: ");
  return at == std::string::npos ? std::string() : err.substr(at);
}

// A sandbox machine in a temporary folder and the real quaystone-cli run on
// it: the registry file and the application-data folder are the sandbox's,
// the temporary folder is inside the test's own.
// The program reads a registry file only where the system has no registry of
// its own (QUAYSTONE_REGISTRY): the tests that run it stand in posix/.
class CliSandboxTest : public ::testing::Test {
 protected:
  // Builds a sandbox in a new folder; a test that wants other IDEs or
  // components calls it again with its own options before running the program.
  void BuildMachine(SandboxOptions options = {}) {
    options.root = dir_ / ("machine" + std::to_string(++machines_));
    sandbox_ = BuildSandbox(options);
  }

  void SetUp() override { BuildMachine(); }

  CliResult Cli(std::vector<std::string> args, const std::string& working_folder = "") const {
    ProcessCommand command;
    command.working_folder = working_folder;
    command.program = QUAYSTONE_CLI;
    command.arguments = std::move(args);
    command.environment = {{"QUAYSTONE_REGISTRY", sandbox_.registry_file},
                           {"APPDATA", sandbox_.app_data_folder},
                           {"TMPDIR", temp_folder_},
                           {"XDG_CONFIG_HOME", dir_ / "config"}};
    command.environment.insert(command.environment.end(), extra_environment_.begin(),
                               extra_environment_.end());
    CliResult result;
    std::vector<std::string> err_lines;
    const ProcessResult process = RunProcess(command, [&](const std::string& line, ProcessStream stream) {
      (stream == ProcessStream::StandardOutput ? result.out_lines : err_lines).push_back(line);
    });
    EXPECT_TRUE(process.started) << process.message;
    result.exit_code = process.exit_code;
    result.out = JoinLines(result.out_lines);
    result.err = JoinLines(err_lines);
    return result;
  }

  const std::string& Vendor() const { return sandbox_.vendor_folder; }
  std::string RegistryText() const { return ReadFile(sandbox_.registry_file); }
  std::string PackageSource(const std::string& component, const std::string& package) const {
    return Vendor() + PathDelim + component + PathDelim + "Packages" + PathDelim + package + ".dpk";
  }
  // Every compile of the package fails from now on.
  void MakePackageFail(const std::string& component, const std::string& package) const {
    const std::string file = PackageSource(component, package);
    std::string text = ReadFile(file);
    text.insert(text.find('\n') + 1, "{$MESSAGE FATAL 'x'}\n");
    WriteFile(file, text);
  }

  TempDir dir_;
  // Set for the program after (and so over) the sandbox's own variables.
  std::vector<std::pair<std::string, std::string>> extra_environment_;
  std::string temp_folder_ = [this] {
    WriteFile(dir_ / "tmp/.keep", "");
    return dir_ / "tmp";
  }();
  Sandbox sandbox_;
  int machines_ = 0;
};

}  // namespace quaystone::testing
