/*
 * Runs whole installs and uninstalls through the command line on a sandbox machine and compares
 * exit codes, output, log, registry, option files and folders with what the run should leave. Cli
 * returns the exit code and both output streams; CopiedComponents and LogLinesOf filter the output
 * lines, RegistryKeys cuts a branch out of the registry text, and InstallFolders asks the program
 * itself through its ides command. Tests that expect an unchanged machine capture its state before
 * the first run. RunningProgram keeps a process alive under an IDE's executable path while
 * commands are expected to refuse.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "cli/cli.h"
#include "cli/cli_sandbox.h"
#include "platform/processes.h"
#include "support/helper_program.h"

namespace quaystone::testing {
namespace {

using nlohmann::json;

// The tests rely on the default machine having three IDEs in this order: Delphi 7 (d7), XE2 (d16,
// version 9.0) and RAD Studio 10.2 (d25, version 19.0). Positions in InstallFolders and in
// ide_roots follow it.
class CliInstallTest : public CliSandboxTest {
 protected:
  std::string EnvOptions(const std::string& version) const {
    return ReadFile(sandbox_.app_data_folder + "/Embarcadero/BDS/" + version + "/EnvOptions.proj");
  }

  // The components whose sources the run copied, in the order it copied them.
  std::vector<std::string> CopiedComponents(const CliResult& result) const {
    const std::string prefix = "Copying Files: " + Vendor() + "/";
    std::vector<std::string> names;
    for (const std::string& line : result.out_lines) {
      // With a vendor folder /v, the line "Copying Files: /v/XP Theme Manager/..." gives "XP Theme
      // Manager", the part up to the next slash. Repeats are kept, so a component copied for three
      // IDEs is listed three times.
      if (line.rfind(prefix, 0) == 0)
        names.push_back(line.substr(prefix.size(), line.find('/', prefix.size()) - prefix.size()));
    }
    return names;
  }

  std::vector<std::string> InstallFolders() const {
    const json document = json::parse(Cli({"ides", "--json"}).out);
    std::vector<std::string> folders;
    for (const json& ide : document["ides"]) {
      // An IDE without a recorded install folder has null here; it becomes an empty string so that
      // the result compares with a plain list, one entry per IDE.
      folders.push_back(ide["last_install_folder"].is_null() ? ""
                                                             : ide["last_install_folder"].get<std::string>());
    }
    return folders;
  }
};

// Standard output carries step titles that start with "> " and that the log file does not have.
// Without them the output lines should equal the log.
std::vector<std::string> LogLinesOf(const CliResult& result) {
  std::vector<std::string> log;
  std::copy_if(result.out_lines.begin(), result.out_lines.end(), std::back_inserter(log),
               [](const std::string& line) { return line.rfind("> ", 0) != 0; });
  return log;
}

// The registry keys (with their values) whose path starts with key_prefix.
std::string RegistryKeys(const std::string& registry, const std::string& key_prefix) {
  std::string keys;
  bool inside = false;
  for (const std::string& line : SplitText(registry)) {
    // Only the start of the key is compared, so subkeys are included. The header lines are kept as
    // well, which makes an added or missing empty key show up in a comparison.
    if (line.rfind("[", 0) == 0) inside = line.rfind("[" + key_prefix, 0) == 0;
    if (inside) keys += line + "\n";
  }
  return keys;
}

TEST_F(CliInstallTest, InstallAndUninstallRoundTrip) {
  const std::string registry_before = RegistryText();
  const std::string xe2_options_before = EnvOptions("9.0");
  const std::string rad_studio_options_before = EnvOptions("19.0");
  const std::string log_file = dir_ / "install.log";

  // No --ide is given, so the run covers all three IDEs, including those that cannot do everything
  // the options ask for.
  const CliResult install = Cli({"install", "--dir", Vendor(), "--only", "ExpressCore Library", "--win64",
                                 "--cpp-builder", "--log", log_file});
  ASSERT_EQ(install.exit_code, ExitDone) << install.err;
  // Standard error, not a terminal here, holds plain progress lines, then the summary.
  const std::vector<std::string> err_lines = SplitText(install.err);
  const auto summary = std::find(err_lines.begin(), err_lines.end(), "Summary: done");
  ASSERT_NE(summary, err_lines.end()) << install.err;
  for (auto line = err_lines.begin(); line != summary; ++line)
    EXPECT_TRUE(line->starts_with("Progress: ")) << *line;
  // The search starts at the summary, so the log line has to come after it.
  EXPECT_NE(std::find(summary, err_lines.end(), "Log: " + log_file), err_lines.end()) << install.err;
  EXPECT_EQ(install.out_lines.back(), "Finished!");
  EXPECT_EQ(std::count(install.out_lines.begin(), install.out_lines.end(), "Error."), 0);
  EXPECT_EQ(ReadFile(log_file), JoinLines(LogLinesOf(install)));
  const std::string win64_title = "> RAD Studio 10.2 > ExpressCore Library > Install Package > Win64 > " +
                                  PackageSource("ExpressCore Library", "dxCoreRS25");
  EXPECT_NE(std::find(install.out_lines.begin(), install.out_lines.end(), win64_title),
            install.out_lines.end());
  // One copy for each of the three IDEs.
  EXPECT_EQ(CopiedComponents(install),
            (std::vector<std::string>{"ExpressCore Library", "ExpressCore Library", "ExpressCore Library"}));
  EXPECT_EQ(InstallFolders(), (std::vector<std::string>{Vendor(), Vendor(), Vendor()}));
  EXPECT_NE(RegistryText().find("dcldxCoreRS25.bpl"), std::string::npos);

  const CliResult uninstall = Cli({"uninstall", "--all", "--log", log_file});
  ASSERT_EQ(uninstall.exit_code, ExitDone) << uninstall.err;
  EXPECT_EQ(uninstall.out_lines.back(), "Finished!");
  // The uninstall writes to the same log file as the install, and the file then holds the lines of
  // the uninstall alone: a run replaces an earlier log instead of adding to it.
  EXPECT_EQ(ReadFile(log_file), JoinLines(LogLinesOf(uninstall)));

  const std::string registry_after = RegistryText();
  // The machine-wide keys, and those of Delphi 7, which keeps its settings in
  // the registry alone, are back as they were.
  for (const char* keys : {"HKEY_LOCAL_MACHINE\\", "HKEY_CURRENT_USER\\SOFTWARE\\Borland\\Delphi\\7.0"}) {
    // Two empty texts would be equal too, so the comparison below means something only if the keys
    // had values to begin with.
    ASSERT_NE(RegistryKeys(registry_before, keys).find("\"="), std::string::npos) << keys;  // holds values
    EXPECT_EQ(RegistryKeys(registry_after, keys), RegistryKeys(registry_before, keys)) << keys;
  }
  // The RAD Studio IDEs read their paths from the option file and write them
  // to both places: the option files are back as they were, and the registry
  // holds no trace of the install.
  EXPECT_EQ(EnvOptions("9.0"), xe2_options_before);
  EXPECT_EQ(EnvOptions("19.0"), rad_studio_options_before);
  EXPECT_EQ(registry_after.find(Vendor()), std::string::npos) << registry_after;
  EXPECT_EQ(registry_after.find("dxCore"), std::string::npos);
  EXPECT_EQ(registry_after.find("DXVCL"), std::string::npos);
  EXPECT_EQ(InstallFolders(), (std::vector<std::string>{"", "", ""}));
  EXPECT_FALSE(DirectoryExists(Vendor() + "/Library"));
}

TEST_F(CliInstallTest, OnlyAndSkipCarryTheChangeToWhatDependsOnIt) {
  struct SelectionCase {
    std::vector<std::string> selection;
    std::vector<std::string> copied;
  };
  // The first case shows that a component brings in what it needs, copied first. In the second,
  // skipping ExpressGDI+ Library also drops ExpressLibrary, which needs it, but keeps the other
  // two; the lower-case name shows that case is ignored. The third shows that the order of the
  // options does not set the order of copying.
  const std::vector<SelectionCase> cases = {
      {{"--only", "ExpressLibrary"},
       {"ExpressCore Library", "ExpressGDI+ Library", "XP Theme Manager", "ExpressLibrary"}},
      {{"--only", "expresslibrary", "--skip", "ExpressGDI+ Library"},
       {"ExpressCore Library", "XP Theme Manager"}},
      {{"--only", "XP Theme Manager", "--only", "ExpressCore Library"},
       {"ExpressCore Library", "XP Theme Manager"}},
  };
  // The machine is not rebuilt between the cases, so the later ones install over what the earlier
  // ones left. With a single IDE, a component is listed once.
  for (const SelectionCase& selection : cases) {
    std::vector<std::string> args = {"install", "--dir", Vendor(), "--ide", "Delphi 7"};
    args.insert(args.end(), selection.selection.begin(), selection.selection.end());
    const CliResult result = Cli(args);
    SCOPED_TRACE(::testing::PrintToString(selection.selection));
    EXPECT_EQ(result.exit_code, ExitDone) << result.err;
    EXPECT_EQ(CopiedComponents(result), selection.copied);
  }
  // Unticking the core unticks everything that needs it: nothing is left to install.
  const CliResult nothing = Cli({"install", "--dir", Vendor(), "--skip", "ExpressCore Library"});
  EXPECT_EQ(nothing.exit_code, ExitBadUsage);
  EXPECT_EQ(nothing.err, "Nothing to install: no component of " + Vendor() + " is selected for the IDEs\n");
  EXPECT_EQ(nothing.out, "");
}

TEST_F(CliInstallTest, AFolderWithoutTheComponentsNamesTheFolderNearItThatHasThem) {
  // The folder that contains the vendor's tree. The hint has to work in both directions, upwards
  // from a component's own folder and downwards from this one.
  const std::string machine = ExcludeTrailingPathDelimiter(ExtractFilePath(Vendor()));
  const std::string empty = dir_ / "empty";
  // The file makes the folder exist, so this case is about a folder without components and not
  // about a missing one.
  WriteFile(empty + "/.keep", "");
  struct Case {
    std::string dir;
    std::string message;
  };
  const std::string found_in = "Nothing to install: no component of the catalogue was found in ";
  for (const Case& test_case : {
           // a component's own folder: the parent holds them
           Case{Vendor() + "/ExpressCore Library", found_in + Vendor() +
                                                       "/ExpressCore Library; the component folders are in " +
                                                       Vendor() + " (--dir \"" + Vendor() + "\")\n"},
           // the folder above the vendor's tree: a sub-folder holds them
           Case{machine, found_in + machine + "; the component folders are in " + Vendor() + " (--dir \"" +
                             Vendor() + "\")\n"},
           Case{empty, found_in + empty + "\n"},
       }) {
    const CliResult result = Cli({"install", "--dir", test_case.dir});
    EXPECT_EQ(result.exit_code, ExitBadUsage);
    // The whole text is compared, so the empty folder must get the plain message without any hint.
    EXPECT_EQ(result.err, test_case.message);
    EXPECT_EQ(result.out, "");
  }
}

TEST_F(CliInstallTest, OptionsReachEachIDEAsFarAsItCanDoThem) {
  const std::string sources = Vendor() + "/Library/Sources";
  // Asking for Win64 or C++Builder output on IDEs that cannot produce it is no error: the run
  // still ends with ExitDone.
  const CliResult result = Cli({"install", "--dir", Vendor(), "--ide", "d7", "--ide", "d16", "--only",
                                "ExpressCore Library", "--no-browsing-path", "--win64", "--cpp-builder"});
  ASSERT_EQ(result.exit_code, ExitDone) << result.err;
  // Neither IDE has the 64-bit compiler: no Win64 step. Without the browsing
  // path the shared sources go on the search path.
  for (const std::string& line : result.out_lines)
    EXPECT_EQ(line.find("> Win64 >"), std::string::npos) << line;
  // Narrowed to the Library key of Delphi 7, so that a path written for the other IDE cannot
  // satisfy the checks below.
  const std::string delphi7_library =
      RegistryKeys(RegistryText(), "HKEY_CURRENT_USER\\SOFTWARE\\Borland\\Delphi\\7.0\\Library");
  // The IDE's own entries stay in front, then come the compiled output folder and the shared
  // sources. The closing quote in the expected text proves that nothing follows them.
  EXPECT_NE(delphi7_library.find(
                "\"Search Path\"=\"$(DELPHI)/Lib;$(DELPHI)/Bin;$(DELPHI)/Imports;$(DELPHI)/Projects/Bpl;" +
                Vendor() + "/Library/Delphi 7;" + sources + "\""),
            std::string::npos)
      << delphi7_library;
  // The closing quote after the last entry shows that --no-browsing-path kept the sources off this
  // path.
  EXPECT_NE(delphi7_library.find("\"Browsing Path\"=\"$(DELPHI)/Source/Vcl;$(DELPHI)/Source/Rtl/Common;"
                                 "$(DELPHI)/Source/Rtl/Sys;$(DELPHI)/Source/Toolsapi\""),
            std::string::npos)
      << delphi7_library;
}

TEST_F(CliInstallTest, AFailedPackageGoesOnByDefaultAndExitsWithOne) {
  // Only Delphi 7 is affected, since RAD Studio 10.2 compiles a package of its own, dxCoreRS25.
  MakePackageFail("ExpressCore Library", "dxCoreD7");
  const CliResult result = Cli({"install", "--dir", Vendor(), "--ide", "d7", "--ide", "d25", "--only",
                                "ExpressCore Library", "--on-error", "continue"});
  EXPECT_EQ(result.exit_code, ExitPackageErrors) << result.err;
  const auto first_error = std::find(result.out_lines.begin(), result.out_lines.end(), "Error.");
  ASSERT_NE(first_error, result.out_lines.end());
  // The design-time package needs the failed one, so it is not compiled; then RAD Studio 10.2 follows.
  EXPECT_EQ(std::count(result.out_lines.begin(), result.out_lines.end(), "Error."), 1);
  EXPECT_EQ(std::count(result.out_lines.begin(), result.out_lines.end(),
                       "Not compiled: the required package dxCoreD7 was not compiled for Win32"),
            1);
  EXPECT_EQ(result.out_lines.back(), "Finished!");
  // Delphi 7 gets its install folder recorded in spite of the failure. The empty entry is XE2,
  // which was not selected.
  EXPECT_EQ(InstallFolders(), (std::vector<std::string>{Vendor(), "", Vendor()}));
}

// With --json standard output holds the summary alone, as one document;
// standard error still tells it as text.
TEST_F(CliInstallTest, JsonPrintsTheSummaryOfTheRunAsOneDocument) {
  MakePackageFail("ExpressCore Library", "dxCoreD7");
  // Without --on-error the run goes on after the failure: RAD Studio 10.2 is still compiled, as
  // the counts below show.
  const CliResult result = Cli({"install", "--dir", Vendor(), "--ide", "d7", "--ide", "d25", "--only",
                                "ExpressCore Library", "--json"});
  EXPECT_EQ(result.exit_code, ExitPackageErrors) << result.err;
  // The parse throws if anything but one JSON document is on standard output, a progress or log
  // line for example.
  const nlohmann::json document = nlohmann::json::parse(result.out);
  EXPECT_EQ(document["command"], "install");
  EXPECT_EQ(document["result"], "package errors");
  EXPECT_EQ(document["summary"], "1 package failed");
  EXPECT_EQ(document["exit_code"], ExitPackageErrors);
  EXPECT_TRUE(document["log_file"].is_null());
  // The time differs from run to run, so only its type and lower bound can be checked.
  EXPECT_GE(document["elapsed_seconds"].get<double>(), 0.0);
  // The counts of an IDE add up to its planned packages: for Delphi 7, 0 compiled, 1 failed and 1
  // held back make 2. The held-back one is the design-time package that needs dxCoreD7.
  EXPECT_EQ(document["compiles"], nlohmann::json::parse(R"([
    {"ide": "Delphi 7", "platform": "Win32", "planned": 2, "compiled": 0, "failed": 1, "held_back": 1},
    {"ide": "RAD Studio 10.2", "platform": "Win32", "planned": 2, "compiled": 2, "failed": 0, "held_back": 0}
  ])"));
  ASSERT_EQ(document["failed_packages"].size(), 1u);
  const nlohmann::json& failed = document["failed_packages"][0];
  EXPECT_EQ(failed["ide"], "Delphi 7");
  EXPECT_EQ(failed["platform"], "Win32");
  EXPECT_EQ(failed["package"], "dxCoreD7");
  EXPECT_EQ(failed["first_error_line"], "dxCoreD7.dpk(2) Fatal: x");
  EXPECT_NE(result.err.find("Summary: 1 package failed\n"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("Log: not kept (no --log)\n"), std::string::npos) << result.err;
}

TEST_F(CliInstallTest, OnErrorStopEndsTheRunAtTheNextPackageStep) {
  MakePackageFail("ExpressCore Library", "dxCoreD7");
  const CliResult result = Cli({"install", "--dir", Vendor(), "--ide", "d7", "--ide", "d25", "--only",
                                "ExpressCore Library", "--on-error", "stop"});
  EXPECT_EQ(result.exit_code, ExitStoppedOrFailed);
  // Delphi 7 is named as the IDE left half done; the command to complete
  // the run repeats the options given, for both IDEs.
  EXPECT_EQ(RunMessages(result.err),
            "The run was stopped.\n"
            "Delphi 7 (d7) is left half-installed.\n"
            "Not reached: RAD Studio 10.2 (d25).\n"
            "To complete the install: quaystone-cli install --dir \"" +
                Vendor() +
                "\" --only \"ExpressCore Library\" --on-error stop --ide d7 --ide d25\n"
                "To remove what it installed: quaystone-cli uninstall --ide d7\n");
  // The summary counts the failure and names it with the compiler's line.
  const std::string summary = RunSummaryText(result.err);
  EXPECT_TRUE(summary.starts_with("Summary: stopped; 1 package failed\n")) << summary;
  EXPECT_NE(summary.find("\n  Delphi 7 Win32 dxCoreD7: dxCoreD7.dpk(2) Fatal: x\n"), std::string::npos)
      << summary;
  const std::vector<std::string> log = LogLinesOf(result);
  // The iterator arithmetic below needs at least three lines.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()),
            (std::vector<std::string>{"Error.", "Stopped.", "Finished!"}));
  // The stop check of the very next package step ended the run: Delphi 7
  // got no paths and no variable, and RAD Studio 10.2 was never begun.
  EXPECT_EQ(InstallFolders(), (std::vector<std::string>{"", "", ""}));
  for (const std::string& line : result.out_lines)
    EXPECT_EQ(line.find("RAD Studio 10.2"), std::string::npos) << line;
}

TEST_F(CliInstallTest, AnErrorThatEndsARunExitsWithFourAndItsMessage) {
  const std::string option_file = sandbox_.app_data_folder + "/Embarcadero/BDS/9.0/EnvOptions.proj";
  // Broken XML in the option file of the one IDE that the run selects, d16.
  WriteFile(option_file, "<Project><broken");
  const CliResult result =
      Cli({"install", "--dir", Vendor(), "--ide", "d16", "--only", "ExpressCore Library"});
  EXPECT_EQ(result.exit_code, ExitStoppedOrFailed);
  EXPECT_NE(result.err.find(option_file), std::string::npos) << result.err;
  // A run stopped by --on-error has the same exit code but still prints "Finished!"; one ended by
  // an error does not.
  EXPECT_EQ(std::find(result.out_lines.begin(), result.out_lines.end(), "Finished!"), result.out_lines.end());
}

// A program running under the IDE's executable path until the object goes.
class RunningProgram {
 public:
  // Returns once the process is visible in the list of running programs, so a command started
  // afterwards is sure to meet it. The release file must not exist yet, or the helper has nothing
  // to wait for.
  RunningProgram(const std::string& executable, const std::string& release_file)
      : release_file_(release_file) {
    // A helper program takes the place of the IDE's executable, because a running IDE is
    // recognised by the path of its process.
    std::filesystem::copy_file(ToFsPath(HelperProgram("child_lines")), ToFsPath(executable),
                               std::filesystem::copy_options::overwrite_existing);
    // RunProcess blocks until the helper ends, hence the thread. It captures copies of both
    // strings, so it does not depend on how long the constructor's arguments live.
    thread_ = std::thread([executable, release_file] {
      ProcessCommand command;
      command.program = executable;
      command.arguments = {"wait-for:" + release_file};
      RunProcess(command, nullptr);
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      const auto running = RunningExecutablePaths();
      if (std::find(running.begin(), running.end(), executable) != running.end()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // Marks the test as failed but lets the constructor finish, so the destructor still runs and
    // joins the thread.
    ADD_FAILURE() << "the program did not start: " << executable;
  }
  ~RunningProgram() {
    // The file has to be written before the join: the helper ends only when it appears, and the
    // other order would wait forever.
    WriteFile(release_file_, "");
    thread_.join();
  }
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

 private:
  std::string release_file_;
  std::thread thread_;
};

TEST_F(CliInstallTest, ARunningIDEStopsARunBeforeAnythingChanges) {
  const std::string registry_before = RegistryText();
  const std::string log_file = dir_ / "run.log";
  {
    // The root already ends in a slash. Index 2 is RAD Studio 10.2, while the install below
    // selects only d7: a running IDE stops the run even when it is not selected.
    const std::string running_exe = sandbox_.ide_roots[2] + "bin/bds.exe";
    RunningProgram ide(running_exe, dir_ / "release");
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"install", "--dir", Vendor(), "--ide", "d7", "--only",
                                                "ExpressCore Library", "--log", log_file},
                                               {"uninstall", "--all", "--log", log_file}}) {
      const CliResult result = Cli(args);
      EXPECT_EQ(result.exit_code, ExitIDERunning) << args[0];
      EXPECT_EQ(result.err,
                "Please close all running IDEs.\nRAD Studio 10.2 is running: " + running_exe + "\n");
      EXPECT_EQ(result.out, "");
    }
  }
  // Checked after the block, when the helper has ended and its thread is joined.
  EXPECT_EQ(RegistryText(), registry_before);
  // The refusal comes before the log file is created.
  EXPECT_FALSE(FileExists(log_file));
  EXPECT_FALSE(DirectoryExists(Vendor() + "/Library"));
}

TEST_F(CliInstallTest, TheSixtyFourBitIDEAloneRunningStopsARun) {
  SandboxOptions options;
  options.ides = {DefaultSandboxIde(SandboxIde::RadStudio13)};
  // Replaces the default machine with one that has a single IDE, so its root is at index 0. The
  // registry text is captured only after this, as it belongs to the new machine.
  BuildMachine(options);
  const std::string registry_before = RegistryText();
  {
    // Only the executable in bin64 runs, not the one in bin, so this fails if the check looks at
    // the 32-bit path alone.
    RunningProgram ide(sandbox_.ide_roots[0] + "bin64/bds.exe", dir_ / "release");
    const CliResult result = Cli({"install", "--dir", Vendor(), "--only", "ExpressCore Library", "--ide64"});
    EXPECT_EQ(result.exit_code, ExitIDERunning);
    EXPECT_EQ(result.err, "Please close all running IDEs.\nRAD Studio 13 is running: " +
                              sandbox_.ide_roots[0] + "bin64/bds.exe\n");
  }
  EXPECT_EQ(RegistryText(), registry_before);
  EXPECT_FALSE(DirectoryExists(Vendor() + "/Library"));
}

}  // namespace
}  // namespace quaystone::testing
