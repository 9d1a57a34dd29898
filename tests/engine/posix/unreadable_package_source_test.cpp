// A package source that this process may not read (POSIX permissions).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "base/error.h"
#include "engine/installer_machine.h"

namespace quaystone {
namespace {

TEST(ComponentFactoryPosix, UnreadablePackageSourceIsAnErrorNamingIt) {
  testing::InstallerMachine machine(testing::OneRadStudio(false));
  const std::string vendor = machine.dir / "vendor";
  const std::string file = machine.dir / "vendor/A/Packages/aRS25.dpk";
  testing::WriteFile(file, "package aRS25;\r\n\r\n{$RUNONLY}\r\n\r\ncontains\r\n  aUnit;\r\n\r\nend.\r\n");
  machine.WriteProfile("[A]\r\nRequiredPackages = a\r\n");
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

}  // namespace
}  // namespace quaystone
