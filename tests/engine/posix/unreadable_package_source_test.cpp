// A package source that this process may not read (POSIX permissions).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>

#include "base/error.h"
#include "engine/installer_machine.h"

namespace quaystone {
namespace {

struct UnreadableCase {
  const char* name;
  // Whether the list was built once, with the file readable and long
  // unchanged, before its read permission was taken away.
  bool loaded_before;
};
void PrintTo(const UnreadableCase& unreadable, std::ostream* out) { *out << unreadable.name; }

class ComponentFactoryPosix : public ::testing::TestWithParam<UnreadableCase> {};

TEST_P(ComponentFactoryPosix, UnreadablePackageSourceIsAnErrorNamingIt) {
  testing::InstallerMachine machine(testing::OneRadStudio(false));
  const std::string vendor = machine.dir / "vendor";
  const std::string file = machine.dir / "vendor/A/Packages/aRS25.dpk";
  testing::WriteFile(file, "package aRS25;\r\n\r\n{$RUNONLY}\r\n\r\ncontains\r\n  aUnit;\r\n\r\nend.\r\n");
  machine.WriteProfile("[A]\r\nRequiredPackages = a\r\n");
  if (GetParam().loaded_before) {
    std::filesystem::last_write_time(file,
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    machine.Installer().SetInstallFileDir(vendor);
  }
  ASSERT_EQ(::chmod(file.c_str(), 0), 0);
  auto error_names_the_file = [&] {
    try {
      machine.Installer().SetInstallFileDir(vendor);
    } catch (const Error& error) {
      std::cerr << error.what() << "\n";
      return std::string(error.what()).find(file) != std::string::npos;
    }
    std::cerr << "no error for an unreadable package source\n";
    return false;
  };
  if (!std::ifstream(file).is_open()) {
    EXPECT_TRUE(error_names_the_file());
    return;
  }
  if (::geteuid() != 0) GTEST_SKIP() << "this process reads a file without read permission";
  // Root reads every file, so the build runs in a child that has given up root.
  EXPECT_EXIT(
      {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0) std::_Exit(2);
        std::_Exit(error_names_the_file() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

INSTANTIATE_TEST_SUITE_P(Reads, ComponentFactoryPosix,
                         ::testing::Values(UnreadableCase{"FromTheStart", false},
                                           UnreadableCase{"AfterAFirstLoad", true}),
                         [](const ::testing::TestParamInfo<UnreadableCase>& unreadable) {
                           return std::string(unreadable.param.name);
                         });

}  // namespace
}  // namespace quaystone
