#include "catalogue/dx_profile.h"

#include <filesystem>
#include <system_error>

#include "base/text.h"
#include "catalogue/comma_text.h"
#include "platform/known_folders.h"
#include "platform/paths.h"
#include "util/ini_file.h"
#include "util/resource_export.h"

namespace quaystone {
namespace {

constexpr const char* kProfileResourceName = "Profile";
constexpr const char* kProfileResourceType = "ini";

void RemoveFileQuietly(const std::string& FileName) {
  std::error_code ignored;
  std::filesystem::remove(ToFsPath(FileName), ignored);
}

}  // namespace

TDxProfile::TDxProfile() {
  file_name_ = GetCustomProfileFileName();
  if (!FileExists(file_name_)) {
    file_name_ = CreateUniqueTemporaryFile(kProfileResourceName, std::string(".") + kProfileResourceType);
    owns_temporary_copy_ = true;
    try {
      ExportBuiltInProfile(file_name_);
    } catch (...) {
      RemoveFileQuietly(file_name_);
      throw;
    }
  }
  LoadProfile();
}

TDxProfile::~TDxProfile() {
  if (owns_temporary_copy_) RemoveFileQuietly(file_name_);
}

bool TDxProfile::IsCustomProfile() const { return file_name_ == GetCustomProfileFileName(); }

void TDxProfile::ExportBuiltInProfile(const std::string& FileName) {
  ExportResourceToFile(FileName, kProfileResourceName, kProfileResourceType);
}

std::string TDxProfile::GetCustomProfileFileName() {
  return IncludeTrailingPathDelimiter(GetKnownFolder(KnownFolder::Executable)) + kProfileResourceName + "." +
         kProfileResourceType;
}

void TDxProfile::LoadProfile() {
  FComponents.clear();
  const IniFile ini = IniFile::Load(file_name_);
  for (const std::string& section : ini.SectionNames()) {
    auto entry = std::make_unique<TDxComponentProfile>();
    entry->SetComponentName(Trim(section));
    CommaTextToList(ini.ReadString(section, "RequiredPackages", ""), entry->RequiredPackages());
    CommaTextToList(ini.ReadString(section, "OptionalPackages", ""), entry->OptionalPackages());
    CommaTextToList(ini.ReadString(section, "OutdatedPackages", ""), entry->OutdatedPackages());
    entry->SetIsBase(ini.ReadInteger(section, "IsBase", 0) != 0);
    FComponents.push_back(std::move(entry));
  }
}

}  // namespace quaystone
