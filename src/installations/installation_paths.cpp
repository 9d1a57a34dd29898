// The IDE's output folders and library paths, kept in its registry sections
// and, from RAD Studio 5 on, in its option file too (settings_locations.h).
#include <functional>
#include <memory>

#include "base/error.h"
#include "base/text.h"
#include "installations/default_projects_folder.h"
#include "installations/env_options.h"
#include "installations/installation.h"
#include "installations/option_file.h"
#include "installations/path_list.h"
#include "installations/settings_locations.h"
#include "platform/change_journal.h"
#include "platform/paths.h"

namespace quaystone {
namespace {

constexpr const char* kPlatformNames[] = {"Win32", "Win64", "OSX32"};
constexpr const char* kUnknownPlatform = "This installation cannot generate binaries for an unknown platform";

// Every output folder and path operation checks its platform: only the
// personalities that decide are asked for.
void CheckDelphiPlatform(const TJclBorRADToolInstallation& ide, TJclBDSPlatform platform) {
  auto has = [&](TJclBorPersonality personality) { return ide.HasPersonality(personality); };
  const bool supported = (platform == bpWin32 && (has(bpDelphi32) || has(bpBCBuilder32))) ||
                         (platform == bpWin64 && (has(bpDelphi64) || has(bpBCBuilder64))) ||
                         (platform == bpOSX32 && has(bpDelphiOSX32));
  if (!supported) throw Error(kUnknownPlatform);
}

void CheckCppPlatform(const TJclBorRADToolInstallation& ide, TJclBDSPlatform platform) {
  const bool supported = (platform == bpWin32 && ide.HasPersonality(bpBCBuilder32)) ||
                         (platform == bpWin64 && ide.HasPersonality(bpBCBuilder64));
  if (!supported) throw Error(kUnknownPlatform);
}

SettingLocation Locate(const TJclBorRADToolInstallation& ide, IdeSetting setting, TJclBDSPlatform platform) {
  return LocateSetting(setting, ide.RadToolKind(), ide.IDEVersionNumber(), platform);
}

const TJclBDSInstallation& WithOptionFile(const TJclBorRADToolInstallation& ide) {
  const auto* bds = dynamic_cast<const TJclBDSInstallation*>(&ide);
  if (!bds) throw Error(ide.Name() + " keeps no IDE option file");
  return *bds;
}

TJclBDSInstallation& WithOptionFile(TJclBorRADToolInstallation& ide) {
  return const_cast<TJclBDSInstallation&>(
      WithOptionFile(static_cast<const TJclBorRADToolInstallation&>(ide)));
}

std::string ReadOutputFolder(const TJclBorRADToolInstallation& ide, const Registry& registry,
                             IdeSetting setting, TJclBDSPlatform platform) {
  CheckDelphiPlatform(ide, platform);
  const SettingLocation location = Locate(ide, setting, platform);
  std::string folder;
  if (!location.properties.empty()) {
    const EnvOptionsText& options = WithOptionFile(ide).ReadEnvOptions();
    for (const std::string& property : location.properties) {
      const auto value = options.Property(property, kPlatformNames[platform]);
      if (value && !value->empty()) {
        folder = *value;
        break;
      }
    }
  }
  if (folder.empty() && !location.section.empty()) {
    folder = ide.ConfigData().ReadString(location.section, location.value_name);
  }
  if (folder.empty()) {
    switch (location.fallback) {
      case SettingDefault::DefaultProjectsFolderBpl:
        folder = IncludeTrailingPathDelimiter(DefaultProjectsFolder(ide, registry)) + "bpl";
        break;
      case SettingDefault::RootFolderLib:
        folder = IncludeTrailingPathDelimiter(ide.RootDir()) + "lib";
        break;
      case SettingDefault::None:
        break;
    }
  }
  const std::string expanded = ide.Variables(platform).Expand(folder);
  // Left unexpanded, the variable would become a folder of that name: say
  // instead where its value comes from.
  if (FindText(expanded, "$(BDSPROJECTSDIR)") != std::string::npos) {
    std::string message = "The output folder " + folder + " of " + ide.Name() +
                          " names $(BDSPROJECTSDIR), which is not set under \"Environment Variables\" of "
                          "HKEY_CURRENT_USER\\" +
                          ide.ConfigData().KeyPath();
    // The early versions would derive it, but the settings it comes from are missing.
    if (ide.RadToolKind() == brBorlandDevStudio && ide.IDEVersionNumber() <= 4)
      message += ", and " + MissingProjectsFolderSettings(ide);
    throw Error(message);
  }
  return expanded;
}

using ListEdit = std::function<bool(std::string& list)>;

// The list as the IDE reads it: from the option file (options, if the setting
// has a property there) or, where the file does not define it, the registry.
std::string PathListIn(const EnvOptionsText* options, const TJclBorRADToolInstallation& ide,
                       const SettingLocation& location, TJclBDSPlatform platform) {
  std::optional<std::string> list;
  if (options) list = options->Property(location.properties.front(), kPlatformNames[platform]);
  if (!list) list = ide.ConfigData().ReadString(location.section, location.value_name);
  return *list;
}

// The list as the IDE reads it (with a run's held option-file edits).
std::string CurrentPathList(const TJclBorRADToolInstallation& ide, const SettingLocation& location,
                            TJclBDSPlatform platform) {
  const EnvOptionsText* options =
      location.properties.empty() ? nullptr : &WithOptionFile(ide).ReadEnvOptions();
  return PathListIn(options, ide, location, platform);
}

// Applies edit to the current list and, when it changed the list, puts the
// result into every place that keeps the setting. The option file is read and
// checked before anything changes, so a broken one changes nothing.
//
// With drop_empty (the C++ path lists), a list that the edit leaves empty is taken out of each
// place instead: the definition of the option file and the registry value,
// as they were before an install added its entry to a list that did not exist.
bool EditPathList(TJclBorRADToolInstallation& ide, IdeSetting setting, TJclBDSPlatform platform,
                  const ListEdit& edit, bool drop_empty = false) {
  const SettingLocation location = Locate(ide, setting, platform);
  if (!location.Exists()) return false;
  const char* platform_name = kPlatformNames[platform];

  TJclBDSInstallation* option_file_ide = location.properties.empty() ? nullptr : &WithOptionFile(ide);
  EnvOptionsText* options = option_file_ide ? &option_file_ide->OptionFileForEdit() : nullptr;
  std::string list = PathListIn(options, ide, location, platform);
  if (!edit(list)) return false;

  if (options) {
    const NewOptionPlace place = OptionFileIsPerPlatform(ide.RadToolKind(), ide.IDEVersionNumber())
                                     ? NewOptionPlace::PlatformGroup
                                     : NewOptionPlace::FirstUnconditionalGroup;
    const bool dropped = drop_empty && list.empty() &&
                         options->RemoveProperty(location.properties.front(), platform_name, place);
    if (!dropped) options->SetProperty(location.properties.front(), platform_name, list, place);
    if (ChangeJournal* journal = ActiveChangeJournal()) {
      journal->NoteOptionProperty(option_file_ide->EnvOptionsFileName(), location.properties.front(),
                                  platform_name, place == NewOptionPlace::PlatformGroup);
    }
    option_file_ide->OptionFileEdited();
  }
  if (location.section.empty()) return true;
  if (drop_empty && list.empty()) {
    ide.ConfigData().DeleteValue(location.section, location.value_name);
  } else {
    ide.ConfigData().WriteString(location.section, location.value_name, list);
  }
  return true;
}

bool AddPath(TJclBorRADToolInstallation& ide, IdeSetting setting, const std::string& path,
             TJclBDSPlatform platform) {
  return EditPathList(ide, setting, platform, [&](std::string& list) { return AddToPathList(list, path); });
}

bool RemovePath(TJclBorRADToolInstallation& ide, IdeSetting setting, const std::string& path,
                TJclBDSPlatform platform) {
  const VariableExpander variables = ide.Variables(platform);
  return EditPathList(
      ide, setting, platform, [&](std::string& list) { return RemoveFromPathList(list, path, variables); },
      setting == IdeSetting::CppLibraryPath || setting == IdeSetting::CppBrowsingPath);
}

}  // namespace

const EnvOptionsText& TJclBDSInstallation::ReadEnvOptions() const {
  // Held edits are what the file will hold.
  if (edited_option_file_ && holding_option_file_) return *edited_option_file_->options;
  const std::string path = EnvOptionsFileName();
  env_options_read_ = env_options_.Get(path, [&](const std::string& bytes) {
    return std::make_shared<const EnvOptionsText>(DecodeOptionFile(bytes).text, path);
  });
  if (!env_options_read_) throw Error("cannot read " + path + ": there is no such file");
  return *env_options_read_;
}

std::string TJclBorRADToolInstallation::GetBPLOutputPath(TJclBDSPlatform Platform) const {
  return ReadOutputFolder(*this, registry_, IdeSetting::BplOutputPath, Platform);
}

std::string TJclBorRADToolInstallation::GetDCPOutputPath(TJclBDSPlatform Platform) const {
  return ReadOutputFolder(*this, registry_, IdeSetting::DcpOutputPath, Platform);
}

std::string TJclBorRADToolInstallation::ReadPathList(IdeSetting setting, TJclBDSPlatform Platform) const {
  if (setting == IdeSetting::CppLibraryPath || setting == IdeSetting::CppBrowsingPath) {
    CheckCppPlatform(*this, Platform);
  } else {
    CheckDelphiPlatform(*this, Platform);
  }
  const SettingLocation location = Locate(*this, setting, Platform);
  if (!location.Exists()) return std::string();
  return CurrentPathList(*this, location, Platform);
}

bool TJclBorRADToolInstallation::AddToLibrarySearchPath(const std::string& Path, TJclBDSPlatform Platform) {
  CheckDelphiPlatform(*this, Platform);
  return AddPath(*this, IdeSetting::LibrarySearchPath, Path, Platform);
}

bool TJclBorRADToolInstallation::AddToLibraryBrowsingPath(const std::string& Path, TJclBDSPlatform Platform) {
  CheckDelphiPlatform(*this, Platform);
  return AddPath(*this, IdeSetting::LibraryBrowsingPath, Path, Platform);
}

bool TJclBorRADToolInstallation::RemoveFromLibrarySearchPath(const std::string& Path,
                                                             TJclBDSPlatform Platform) {
  CheckDelphiPlatform(*this, Platform);
  return RemovePath(*this, IdeSetting::LibrarySearchPath, Path, Platform);
}

bool TJclBorRADToolInstallation::RemoveFromLibraryBrowsingPath(const std::string& Path,
                                                               TJclBDSPlatform Platform) {
  CheckDelphiPlatform(*this, Platform);
  return RemovePath(*this, IdeSetting::LibraryBrowsingPath, Path, Platform);
}

bool TJclBDSInstallation::AddToCppLibraryPath(const std::string& Path, TJclBDSPlatform Platform) {
  CheckCppPlatform(*this, Platform);
  return AddPath(*this, IdeSetting::CppLibraryPath, Path, Platform);
}

bool TJclBDSInstallation::AddToCppBrowsingPath(const std::string& Path, TJclBDSPlatform Platform) {
  CheckCppPlatform(*this, Platform);
  return AddPath(*this, IdeSetting::CppBrowsingPath, Path, Platform);
}

bool TJclBDSInstallation::RemoveFromCppLibraryPath(const std::string& Path, TJclBDSPlatform Platform) {
  CheckCppPlatform(*this, Platform);
  return RemovePath(*this, IdeSetting::CppLibraryPath, Path, Platform);
}

bool TJclBDSInstallation::RemoveFromCppBrowsingPath(const std::string& Path, TJclBDSPlatform Platform) {
  CheckCppPlatform(*this, Platform);
  return RemovePath(*this, IdeSetting::CppBrowsingPath, Path, Platform);
}

}  // namespace quaystone
