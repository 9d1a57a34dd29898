// The program's resources are real Windows resources of the executable.
#include <gtest/gtest.h>

#include <string>

#include "platform/known_folders.h"
#include "platform/resources.h"
#include "platform/win32/windows_api.h"

namespace quaystone {
namespace {

std::string RawResource(const wchar_t* name, const wchar_t* type) {
  const HRSRC found = ::FindResourceW(nullptr, name, type);
  if (!found) return {};
  const HGLOBAL loaded = ::LoadResource(nullptr, found);
  return std::string(static_cast<const char*>(::LockResource(loaded)), ::SizeofResource(nullptr, found));
}

TEST(ResourcesWin32, TheProfileAndTheChangeLogAreResourcesOfTheExecutable) {
  const auto profile = FindResource("Profile", "ini");
  ASSERT_TRUE(profile);
  EXPECT_EQ(std::string(*profile), RawResource(L"PROFILE", L"INI"));
  EXPECT_NE(profile->find("["), std::string_view::npos);
  const auto readme = FindResource("Readme", "TXT");
  ASSERT_TRUE(readme);
  EXPECT_EQ(std::string(*readme), RawResource(L"README", L"TXT"));
}

TEST(ResourcesWin32, TheManifestAsksForWhatTheProgramNeeds) {
  const std::string manifest = RawResource(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
  for (const char* part : {"level=\"asInvoker\"", "Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                           "PerMonitorV2", "<longPathAware", ">true</longPathAware>"}) {
    EXPECT_NE(manifest.find(part), std::string::npos) << part;
  }
}

TEST(ResourcesWin32, TheVersionIsTheVersionResourceOfTheFile) {
  const auto version = ReadOwnFileVersion();
  ASSERT_TRUE(version);
  wchar_t program[MAX_PATH];
  ::GetModuleFileNameW(nullptr, program, MAX_PATH);
  DWORD ignored = 0;
  std::string block(::GetFileVersionInfoSizeW(program, &ignored), '\0');
  ASSERT_FALSE(block.empty());
  ASSERT_TRUE(::GetFileVersionInfoW(program, 0, static_cast<DWORD>(block.size()), block.data()));
  wchar_t* text = nullptr;
  UINT length = 0;
  ASSERT_TRUE(::VerQueryValueW(block.data(), L"\\StringFileInfo\\040904B0\\FileVersion",
                               reinterpret_cast<void**>(&text), &length));
  const std::string expected = std::to_string(version->file_version_ms >> 16) + "." +
                               std::to_string(version->file_version_ms & 0xFFFF) + "." +
                               std::to_string(version->file_version_ls >> 16) + "." +
                               std::to_string(version->file_version_ls & 0xFFFF);
  EXPECT_EQ(win32::Narrow(text), expected);
  EXPECT_EQ(expected, std::string(QUAYSTONE_PROJECT_VERSION));
}

TEST(KnownFoldersWin32, TheFoldersAreTheSystemsOwn) {
  wchar_t temporary[MAX_PATH + 1];
  const DWORD length = ::GetTempPathW(MAX_PATH + 1, temporary);
  EXPECT_EQ(GetKnownFolder(KnownFolder::Temporary) + "\\",
            win32::Narrow(std::wstring_view(temporary, length)));
  wchar_t program[MAX_PATH];
  ::GetModuleFileNameW(nullptr, program, MAX_PATH);
  const std::string own = win32::Narrow(program);
  EXPECT_EQ(GetKnownFolder(KnownFolder::Executable), own.substr(0, own.rfind('\\')));
  const std::string application_data = GetKnownFolder(KnownFolder::ApplicationData);
  EXPECT_TRUE(application_data.ends_with("\\AppData\\Roaming") ||
              application_data.ends_with("\\Application Data"))
      << application_data;
}

}  // namespace
}  // namespace quaystone
