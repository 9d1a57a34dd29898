#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "installations/installation.h"

namespace quaystone {

// One entry of the catalogue: a component and the base names of its packages
// (no IDE suffix, no extension), in the order of the profile file.
class TDxComponentProfile {
 public:
  TDxComponentProfile() = default;
  TDxComponentProfile(const TDxComponentProfile&) = delete;
  TDxComponentProfile& operator=(const TDxComponentProfile&) = delete;

  const std::string& ComponentName() const { return component_name_; }
  void SetComponentName(std::string Value) { component_name_ = std::move(Value); }

  std::vector<std::string>& RequiredPackages() { return required_packages_; }
  const std::vector<std::string>& RequiredPackages() const { return required_packages_; }
  // Built after every required package of the IDE, and only when the
  // components they need are installed too.
  std::vector<std::string>& OptionalPackages() { return optional_packages_; }
  const std::vector<std::string>& OptionalPackages() const { return optional_packages_; }
  // Packages of earlier releases: never built, but removed by an uninstall.
  std::vector<std::string>& OutdatedPackages() { return outdated_packages_; }
  const std::vector<std::string>& OutdatedPackages() const { return outdated_packages_; }

  // A base library, which the component tree can hide.
  bool IsBase() const { return is_base_; }
  void SetIsBase(bool Value) { is_base_ = Value; }

 private:
  std::string component_name_;
  std::vector<std::string> required_packages_;
  std::vector<std::string> optional_packages_;
  std::vector<std::string> outdated_packages_;
  bool is_base_ = false;
};

// The catalogue of the components that the system installs: the custom
// profile Profile.ini beside the executable where there is one, else the
// built-in profile through a temporary copy. Read once, on construction.
class TDxProfile {
 public:
  // The temporary copy is removed once read, and so are the copies of runs
  // that were killed while they had one. Errors while writing the copy or
  // finding the built-in profile propagate.
  TDxProfile();
  TDxProfile(const TDxProfile&) = delete;
  TDxProfile& operator=(const TDxProfile&) = delete;

  // The file that was read: the custom profile or the temporary copy (which
  // is gone by the time the constructor returns).
  const std::string& FileName() const { return file_name_; }
  const std::vector<std::unique_ptr<TDxComponentProfile>>& Components() const { return FComponents; }

  // Whether the custom profile existed when this object was created.
  bool IsCustomProfile() const;

  // Writes the bytes of the built-in profile to FileName, replacing the file.
  static void ExportBuiltInProfile(const std::string& FileName);
  static std::string GetCustomProfileFileName();
  // Deletes the custom profile; false when there is none. Raises an Error
  // naming the file when it cannot be deleted.
  static bool DeleteCustomProfile();

  // The vendor's source layout below the installation file directory. Paths
  // are computed only: nothing is trimmed or tested for existence.
  static std::string GetComponentDir(const std::string& InstallFileDir, const std::string& ComponentName);
  static std::string GetComponentSourcesDir(const std::string& InstallFileDir,
                                            const std::string& ComponentName);
  // The suffix that names the IDE in package names: RS and a number for the
  // RAD Studio family, D and a number for Delphi, C and a number for
  // C++Builder.
  static std::string GetIDEVersionNumberStr(const TJclBorRADToolInstallation& IDE);
  static std::string GetPackageName(const std::string& PackageBaseName,
                                    const TJclBorRADToolInstallation& IDE);
  static std::string GetPackageFullFileName(const std::string& InstallFileDir,
                                            const std::string& ComponentName,
                                            const std::string& PackageBaseName,
                                            const TJclBorRADToolInstallation& IDE);
  // Read from "ExpressCore Library\Sources\dxCore.pas"; 0 when that file is
  // missing or holds no valid build number.
  static std::uint32_t GetDxBuildNumber(const std::string& InstallFileDir);
  // "major.minor.release" from the build number's decimal digits; "n/a" for 0.
  static std::string GetDxBuildNumberAsVersion(std::uint32_t BuildNumber);

 private:
  void LoadProfile();

  std::string file_name_;
  std::vector<std::unique_ptr<TDxComponentProfile>> FComponents;
};

}  // namespace quaystone
