// The IDE object keeps what it parsed from its option file and rsvars.bat only
// while their content stays the same: an edit is seen at the next call, even
// one that keeps the file's size and a time stamp too young to be trusted.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>

#include "base/error.h"
#include "installations/installation.h"
#include "platform/known_folders.h"
#include "platform/paths.h"
#include "platform/registry_file.h"
#include "support/registry_text.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::TempDir;
using testing::WriteFile;

// Writes the text over the file and gives it back the time stamp it had.
void RewriteKeepingTimeStamp(const std::string& path, const std::string& text) {
  const auto stamp = std::filesystem::last_write_time(ToFsPath(path));
  WriteFile(path, text);
  std::filesystem::last_write_time(ToFsPath(path), stamp);
}

std::string OptionFile(const std::string& dcp_folder) {
  return "<Project>\n  <PropertyGroup Condition=\"'$(Platform)'=='Win32'\">\n"
         "    <DelphiDCPOutput>" +
         dcp_folder + "</DelphiDCPOutput>\n  </PropertyGroup>\n</Project>\n";
}

class ChangedSettingsFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    OverrideKnownFolder(KnownFolder::ApplicationData, dir_ / "AppData");
    WriteFile(root_ + "/bin/dcc32.exe", "");
    WriteFile(root_ + "/bin/rsvars.bat", "@SET BDSCOMMONDIR=/docs/aaa\r\n");
    WriteFile(dir_ / "registry.reg",
              "Windows Registry Editor Version 5.00\r\n\r\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Embarcadero\\BDS\\19.0]\r\n"
              "\"RootDir\"=\"" +
                  testing::RegText(root_ + PathDelim) + "\"\r\n\r\n");
    registry_ = OpenRegistryFile(dir_ / "registry.reg");
    ide_ = std::make_unique<TJclBDSInstallation>(*registry_, "SOFTWARE\\Embarcadero\\BDS", "19.0");
    WriteFile(ide_->EnvOptionsFileName(), OptionFile("$(BDSCOMMONDIR)/Dcp1"));
  }
  void TearDown() override { OverrideKnownFolder(KnownFolder::ApplicationData, std::nullopt); }

  TempDir dir_;
  const std::string root_ = dir_ / "Studio/19.0";
  std::unique_ptr<Registry> registry_;
  std::unique_ptr<TJclBDSInstallation> ide_;
};

TEST_F(ChangedSettingsFiles, EachReadSeesTheFilesAsTheyAreNow) {
  EXPECT_EQ(ide_->GetDCPOutputPath(bpWin32), "/docs/aaa/Dcp1");
  EXPECT_EQ(ide_->GetDCPOutputPath(bpWin32), "/docs/aaa/Dcp1");

  RewriteKeepingTimeStamp(ide_->EnvOptionsFileName(), OptionFile("$(BDSCOMMONDIR)/Dcp2"));
  EXPECT_EQ(ide_->GetDCPOutputPath(bpWin32), "/docs/aaa/Dcp2");

  RewriteKeepingTimeStamp(ide_->RsVarsFileName(), "@SET BDSCOMMONDIR=/docs/bbb\r\n");
  EXPECT_EQ(ide_->GetDCPOutputPath(bpWin32), "/docs/bbb/Dcp2");
  EXPECT_EQ(ide_->Variables(bpWin32).Expand("$(BDSCOMMONDIR)"), "/docs/bbb");

  // Another user's option file (the application-data folder moved) is read as its own.
  OverrideKnownFolder(KnownFolder::ApplicationData, dir_ / "OtherAppData");
  WriteFile(ide_->EnvOptionsFileName(), OptionFile("$(BDSCOMMONDIR)/Dcp1"));
  EXPECT_EQ(ide_->GetDCPOutputPath(bpWin32), "/docs/bbb/Dcp1");
}

TEST_F(ChangedSettingsFiles, AFileThatBecameUnreadableIsAnErrorAgain) {
  EXPECT_EQ(ide_->GetDCPOutputPath(bpWin32), "/docs/aaa/Dcp1");
  RewriteKeepingTimeStamp(ide_->EnvOptionsFileName(), "<Project><PropertyGroup></Project>");
  EXPECT_THROW(ide_->GetDCPOutputPath(bpWin32), Error);
  RewriteKeepingTimeStamp(ide_->EnvOptionsFileName(), OptionFile("/fixed"));
  EXPECT_EQ(ide_->GetDCPOutputPath(bpWin32), "/fixed");
}

}  // namespace
}  // namespace quaystone
