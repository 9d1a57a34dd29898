/*
 * Loads the component catalogue from an ini file, one entry for each section. The constructor
 * settles file_name_ first, since LoadProfile reads whatever file it names and IsCustomProfile
 * later judges by it.
 */
#include "catalogue/dx_profile.h"

#include <filesystem>
#include <system_error>

#include "base/error.h"
#include "base/text.h"
#include "catalogue/comma_text.h"
#include "platform/known_folders.h"
#include "platform/paths.h"
#include "platform/process_temporary_files.h"
#include "util/ini_file.h"
#include "util/resource_export.h"

namespace quaystone {
namespace {

// Names the resource, the temporary copies and, with the type as extension, the custom file
// Profile.ini, so a change here moves all three.
constexpr const char* kProfileResourceName = "Profile";
constexpr const char* kProfileResourceType = "ini";
constexpr const char* kCopyExtension = ".ini";

// A failed removal is ignored: it must neither replace the error being rethrown nor spoil a
// catalogue already loaded.
void RemoveFileQuietly(const std::string& FileName) {
  std::error_code ignored;
  std::filesystem::remove(ToFsPath(FileName), ignored);
}

}  // namespace

TDxProfile::TDxProfile() {
  // The copies that killed runs left behind; this run's own copy goes as soon
  // as it has been read, so that a run killed later leaves none.
  RemoveTemporaryFilesOfEndedProcesses(kProfileResourceName, kCopyExtension);
  file_name_ = GetCustomProfileFileName();
  if (FileExists(file_name_)) {
    LoadProfile();
    return;
  }
  file_name_ = CreateProcessTemporaryFile(kProfileResourceName, kCopyExtension);
  try {
    ExportBuiltInProfile(file_name_);
    LoadProfile();
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the copy has to go
    // here.
    RemoveFileQuietly(file_name_);
    throw;
  }
  RemoveFileQuietly(file_name_);
}

// Compares names without looking at the disk, so the answer stays the same after
// DeleteCustomProfile.
bool TDxProfile::IsCustomProfile() const { return file_name_ == GetCustomProfileFileName(); }

void TDxProfile::ExportBuiltInProfile(const std::string& FileName) {
  ExportResourceToFile(FileName, kProfileResourceName, kProfileResourceType);
}

std::string TDxProfile::GetCustomProfileFileName() {
  return IncludeTrailingPathDelimiter(GetKnownFolder(KnownFolder::Executable)) + kProfileResourceName + "." +
         kProfileResourceType;
}

bool TDxProfile::DeleteCustomProfile() {
  const std::string file_name = GetCustomProfileFileName();
  if (!FileExists(file_name)) return false;
  std::error_code error;
  std::filesystem::remove(ToFsPath(file_name), error);
  if (error) throw Error("Cannot delete the custom profile " + file_name + ": " + error.message());
  return true;
}

void TDxProfile::LoadProfile() {
  FComponents.clear();
  const IniFile ini = IniFile::Load(file_name_);
  for (const std::string& section : ini.SectionNames()) {
    auto entry = std::make_unique<TDxComponentProfile>();
    // Only the stored name is trimmed; the reads below look up the section as the file spells it.
    entry->SetComponentName(Trim(section));
    CommaTextToList(ini.ReadString(section, "RequiredPackages", ""), entry->RequiredPackages());
    CommaTextToList(ini.ReadString(section, "OptionalPackages", ""), entry->OptionalPackages());
    CommaTextToList(ini.ReadString(section, "OutdatedPackages", ""), entry->OutdatedPackages());
    // A missing key reads as 0, not a base library; any other number counts as yes.
    entry->SetIsBase(ini.ReadInteger(section, "IsBase", 0) != 0);
    FComponents.push_back(std::move(entry));
  }
}

}  // namespace quaystone
