/*
 * Holds TDxProfile's layout functions against tables of expected results: component folders,
 * package file names, the build number and the version text made from it. The path and package
 * tests only build strings, so no folder has to exist for them. The build number tests read a real
 * file, which they put into a temporary folder. Installations are made from a kind and a version
 * key over an empty registry, so nothing installed on the machine changes a result. Expected paths
 * are written with backslashes and pass through Delimited before they are compared.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "base/error.h"
#include "catalogue/dx_profile.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::TempDir;
using testing::WriteFile;

// A registry without keys: an installation's version comes from its key name.
class EmptyRegistry : public Registry {
 public:
  bool KeyExists(RegistryHive, std::string_view) const override { return false; }
  std::vector<std::string> SubKeyNames(RegistryHive, std::string_view) const override { return {}; }
  std::vector<std::string> ValueNames(RegistryHive, std::string_view) const override { return {}; }
  std::optional<RegistryValue> ReadValue(RegistryHive, std::string_view, std::string_view) const override {
    return std::nullopt;
  }
  void CreateKey(RegistryHive, std::string_view) override {}
  void WriteValue(RegistryHive, std::string_view, std::string_view, const RegistryValue&) override {}
  bool DeleteValue(RegistryHive, std::string_view, std::string_view) override { return false; }
  bool DeleteKey(RegistryHive, std::string_view) override { return false; }
};

// The kind picks both the class and the registry path. Callers declare the registry before the
// installation, so it outlives the object that was given a reference to it.
std::unique_ptr<TJclBorRADToolInstallation> MakeIDE(Registry& registry, TJclBorRADToolKind kind,
                                                    const std::string& version_key) {
  switch (kind) {
    case brDelphi:
      return std::make_unique<TJclBorRADToolInstallation>(registry, brDelphi, "SOFTWARE\\Borland\\Delphi",
                                                          version_key);
    case brCppBuilder:
      return std::make_unique<TJclBorRADToolInstallation>(registry, brCppBuilder,
                                                          "SOFTWARE\\Borland\\C++Builder", version_key);
    // Leaves the switch for the return below it, which gives the function a result on every path.
    case brBorlandDevStudio:
      break;
  }
  return std::make_unique<TJclBDSInstallation>(registry, "SOFTWARE\\Embarcadero\\BDS", version_key);
}

// Turns each backslash into the platform's delimiter, so one literal serves every platform: where
// PathDelim is a slash, "E:\\DevExpress" becomes "E:/DevExpress".
std::string Delimited(const std::string& path) {
  std::string result = path;
  for (char& c : result) {
    if (c == '\\') c = PathDelim;
  }
  return result;
}

TEST(SourceLayoutTest, ComponentFoldersWithOrWithoutTrailingDelimiter) {
  const std::string dir = Delimited("E:\\DevExpress");
  // Both spellings must give the same result, with exactly one delimiter after the root.
  for (const std::string& given : {dir, dir + PathDelim}) {
    EXPECT_EQ(TDxProfile::GetComponentDir(given, "ExpressCore Library"),
              Delimited("E:\\DevExpress\\ExpressCore Library"));
    EXPECT_EQ(TDxProfile::GetComponentSourcesDir(given, "ExpressCore Library"),
              Delimited("E:\\DevExpress\\ExpressCore Library\\Sources"));
  }
  // Nothing is trimmed.
  EXPECT_EQ(TDxProfile::GetComponentDir("", " A "), Delimited("\\ A "));
}

TEST(SourceLayoutTest, PackageNamesCarryTheIDESuffix) {
  EmptyRegistry registry;
  // The number after RS is no fixed distance from the key: 2.0 gives 8 (six more), 7.0 gives 14
  // (seven more), 14.0 gives 20 (six more again) and 37.0 stays 37. A single formula would
  // therefore fail some of these rows.
  const struct {
    TJclBorRADToolKind kind;
    const char* version_key;
    const char* suffix;
    // Written out in full because the extension depends on the kind: the C++Builder row ends in
    // .bpk, the others in .dpk.
    const char* file;
  } cases[] = {
      {brDelphi, "7.0", "D7", "dclcxGridD7.dpk"},
      {brCppBuilder, "6.0", "C6", "dclcxGridC6.bpk"},
      {brBorlandDevStudio, "1.0", "CS1", "dclcxGridCS1.dpk"},
      {brBorlandDevStudio, "2.0", "RS8", "dclcxGridRS8.dpk"},
      {brBorlandDevStudio, "7.0", "RS14", "dclcxGridRS14.dpk"},
      {brBorlandDevStudio, "8.0", "RS15", "dclcxGridRS15.dpk"},
      {brBorlandDevStudio, "12.0", "RS19", "dclcxGridRS19.dpk"},
      {brBorlandDevStudio, "14.0", "RS20", "dclcxGridRS20.dpk"},
      {brBorlandDevStudio, "18.0", "RS24", "dclcxGridRS24.dpk"},
      {brBorlandDevStudio, "23.0", "RS29", "dclcxGridRS29.dpk"},
      {brBorlandDevStudio, "37.0", "RS37", "dclcxGridRS37.dpk"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version_key);
    const auto ide = MakeIDE(registry, c.kind, c.version_key);
    EXPECT_EQ(TDxProfile::GetIDEVersionNumberStr(*ide), c.suffix);
    // The literal becomes a std::string first, since two character pointers cannot be added.
    EXPECT_EQ(TDxProfile::GetPackageName("dclcxGrid", *ide), std::string("dclcxGrid") + c.suffix);
    EXPECT_EQ(TDxProfile::GetPackageFullFileName(Delimited("E:\\DevExpress\\"), "ExpressQuantumGrid",
                                                 "dclcxGrid", *ide),
              Delimited("E:\\DevExpress\\ExpressQuantumGrid\\Packages\\") + c.file);
  }
}

// The marker is matched exactly, so other letter case or missing spaces around the equals sign
// give 0. The first marker line decides even when its value is unreadable: "abc" gives 0 although
// a good line follows. The closing semicolon may be absent, but text after it spoils the number. A
// dollar sign means hexadecimal, so $10 is 16, and 4294967296, one past the 32-bit range, gives 0.
TEST(SourceLayoutTest, BuildNumberComesFromTheFirstMarkerLineOfDxCore) {
  const struct {
    const char* content;
    std::uint32_t build_number;
  } cases[] = {
      {"unit dxCore;\r\n\r\nconst\r\n  dxBuildNumber: Cardinal = 20160104;\r\n", 20160104},
      {"  dxBuildNumber: Cardinal = 20160104; // 16.1.4\n", 0},
      {"  dxBuildNumber: Cardinal = 20160104\n", 20160104},
      {"  dxBuildNumber: Cardinal = $10;\n", 16},
      {"  dxBuildNumber: Cardinal = 4294967295;\n", 4294967295u},
      {"  dxBuildNumber: Cardinal = 4294967296;\n", 0},
      {"  dxBuildNumber: Cardinal = abc;\n  dxBuildNumber: Cardinal = 20160104;\n", 0},
      {"  dxbuildnumber: cardinal = 20160104;\n", 0},
      {"  dxBuildNumber: Cardinal=20160104;\n", 0},
      {"unit dxCore;\n", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    // A new folder for each row keeps one row's dxCore.pas from being read by the next.
    TempDir dir;
    WriteFile(dir / "ExpressCore Library/Sources/dxCore.pas", c.content);
    EXPECT_EQ(TDxProfile::GetDxBuildNumber(dir.path()), c.build_number);
    EXPECT_EQ(TDxProfile::GetDxBuildNumber(dir.path() + PathDelim), c.build_number);
  }
}

TEST(SourceLayoutTest, MissingBuildNumberFileGivesZero) {
  // One folder serves both checks, so the empty state has to be read before anything is written
  // into it.
  TempDir dir;
  EXPECT_EQ(TDxProfile::GetDxBuildNumber(dir.path()), 0u);
  // A folder in the file's place is no file either.
  WriteFile(dir / "ExpressCore Library/Sources/dxCore.pas/inside", "");
  EXPECT_EQ(TDxProfile::GetDxBuildNumber(dir.path()), 0u);
}

// The number is read from the right in pairs of digits, without leading zeros: 20160104 gives 4, 1
// and 16. Digits above the sixth are dropped, so 4294967295 ends as 96.72.95. Zero stands for an
// unknown build and has a text of its own.
TEST(SourceLayoutTest, VersionTextFromBuildNumber) {
  const struct {
    std::uint32_t build_number;
    const char* version;
  } cases[] = {
      {0, "n/a"}, {20160104, "16.1.4"}, {1, "0.0.1"}, {4294967295u, "96.72.95"}, {151299, "15.12.99"}};
  for (const auto& c : cases) {
    EXPECT_EQ(TDxProfile::GetDxBuildNumberAsVersion(c.build_number), c.version) << c.build_number;
  }
}

}  // namespace
}  // namespace quaystone
