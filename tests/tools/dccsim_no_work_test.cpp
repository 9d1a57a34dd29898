// The compiler simulator under DCCSIM_NO_WORK, run through the process service
// as the IDE installation runs it.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/text.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// A package that no compile gets through: a fatal message, a required
// package that does not exist and a unit without a source.
constexpr const char* kFailingPackage =
    "package Broken;\r\n"
    "{$MESSAGE FATAL 'the source was read'}\r\n"
    "requires\r\n  NoSuchPackage;\r\n"
    "contains\r\n  NoSuchUnit;\r\nend.\r\n";

// One run of the simulator and what it must leave behind. The name becomes the suffix of the
// test's name, so it may hold only letters and digits.
struct NoWorkCase {
  const char* name;
  const char* no_work;  // the variable's value
  std::string source;   // of Broken.dpk
  std::vector<std::string> extra_arguments;
  int exit_code;
  // True demands exactly the two banner lines. False demands merely that the output differs from
  // them, so the wording of an error is not checked here.
  bool banner_only;
  // The files of the output folder afterwards, each with its content.
  std::map<std::string, std::string> outputs;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case by its name
// instead of dumping the bytes of the structure.
void PrintTo(const NoWorkCase& no_work, std::ostream* out) { *out << no_work.name; }

class DccsimNoWorkTest : public ::testing::TestWithParam<NoWorkCase> {};

// Keys are bare file names without the folder, so that the result compares directly with a case's
// outputs although the temporary folder differs on each run.
std::map<std::string, std::string> FilesIn(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(folder))) {
    files[FromFsPath(entry.path().filename())] = ReadFile(FromFsPath(entry.path()));
  }
  return files;
}

TEST_P(DccsimNoWorkTest, WritesThePackageFilesEmptyAndPrintsTheBannerOnly) {
  const NoWorkCase& test_case = GetParam();
  TempDir temp;
  const std::string root = temp / "Studio/19.0";
  const std::string compiler = root + PathDelim + "bin" + PathDelim + "dcc32.exe";
  std::filesystem::create_directories(ToFsPath(root + PathDelim + "bin"));
  // The copy sits in the bin folder of a root that ends in 19.0 under the name dcc32.exe, and the
  // banner expected below belongs to that place and name.
  std::filesystem::copy_file(QUAYSTONE_DCCSIM, ToFsPath(compiler));
  const std::string packages = temp / "pkgs";
  const std::string outputs = temp / "out";
  WriteFile(packages + PathDelim + "Broken.dpk", test_case.source);
  std::filesystem::create_directories(ToFsPath(outputs));
  const std::string log = temp / "dccsim.log";

  ProcessCommand command;
  command.program = compiler;
  command.arguments = {"Broken.dpk", "-LE" + outputs, "-LN" + outputs, "-NU" + outputs};
  // Extra arguments come last so that a case can override the switches above: "-LEno-such-folder"
  // replaces the -LE that names the existing output folder.
  command.arguments.insert(command.arguments.end(), test_case.extra_arguments.begin(),
                           test_case.extra_arguments.end());
  command.working_folder = packages;
  command.environment = {{"DCCSIM_NO_WORK", test_case.no_work}, {"DCCSIM_LOG", log}};
  std::vector<std::string> lines;
  const ProcessResult result =
      RunProcess(command, [&](const std::string& line, ProcessStream) { lines.push_back(line); });

  std::string output;
  for (const std::string& line : lines) output += line + "\n";
  // A program that did not start has no meaningful exit code or output, hence ASSERT here and
  // EXPECT for the checks after it.
  ASSERT_TRUE(result.started) << result.message;
  EXPECT_EQ(result.exit_code, test_case.exit_code) << output;
  const std::vector<std::string> banner = {"Embarcadero Delphi for Win32 compiler version 32.0",
                                           "Copyright (c) 1983,2017 Embarcadero Technologies, Inc."};
  if (test_case.banner_only) {
    EXPECT_EQ(lines, banner);
  } else {
    EXPECT_NE(lines, banner);
  }
  // Comparing whole maps catches a missing file, an extra file and a file with content. An empty
  // map states that the folder stayed empty.
  EXPECT_EQ(FilesIn(outputs), test_case.outputs);
  EXPECT_EQ(SplitLines(ReadFile(log)).size(), 1u) << "the invocation is logged either way";
}

// The package that cannot compile makes the difference visible: exit code 0 with value "1" means
// its fatal message had no effect, while value "0" ends with 1. The suffix cases show that
// directives still count for the file name: AUTO gives Broken250.bpl, and -DLEGACY selects 'Old',
// giving BrokenOld.bpl. The .dcp keeps the plain package name in these cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, DccsimNoWorkTest,
    ::testing::Values(
        NoWorkCase{"SetToOne", "1", kFailingPackage, {}, 0, true, {{"Broken.bpl", ""}, {"Broken.dcp", ""}}},
        NoWorkCase{"TheBinaryCarriesTheAutomaticSuffix",
                   "1",
                   "package Broken;\r\n{$LIBSUFFIX AUTO}\r\nrequires\r\n  rtl;\r\nend.\r\n",
                   {},
                   0,
                   true,
                   {{"Broken250.bpl", ""}, {"Broken.dcp", ""}}},
        NoWorkCase{"TheSuffixOfTheBranchThatTheDefinesSelect",
                   "1",
                   "package Broken;\r\n{$IFDEF LEGACY}{$LIBSUFFIX 'Old'}{$ELSE}{$LIBSUFFIX 'New'}{$ENDIF}\r\n"
                   "requires\r\n  rtl;\r\nend.\r\n",
                   {"-DLEGACY"},
                   0,
                   true,
                   {{"BrokenOld.bpl", ""}, {"Broken.dcp", ""}}},
        NoWorkCase{"AMissingOutputFolderFailsAsACompileWould",
                   "1",
                   kFailingPackage,
                   {"-LE" + std::string("no-such-folder")},
                   1,
                   false,
                   {}},
        NoWorkCase{
            "SetToOneWithABadPlatform", "1", kFailingPackage, {"--dccsim-platform=Win16"}, 2, false, {}},
        NoWorkCase{"AnyOtherValueCompiles", "0", kFailingPackage, {}, 1, false, {}}),
    [](const ::testing::TestParamInfo<NoWorkCase>& test_case) { return std::string(test_case.param.name); });

}  // namespace
}  // namespace quaystone
