/*
 * Builds one phrase from what LocateSetting returns: option-file properties first, the registry
 * value next, the fallback last, each part joined to earlier ones by ", else " and left out when
 * its location field is empty or None.
 */
#include "installations/output_folder_settings.h"

namespace quaystone {
namespace {

// Indexed by the TJclBDSPlatform value, so the names must stay in the order of that enumeration.
constexpr const char* kPlatformNames[] = {"Win32", "Win64", "OSX32"};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::string DescribeOutputFolderSetting(const TJclBorRADToolInstallation& IDE, IdeSetting setting,
                                        TJclBDSPlatform Platform) {
  const SettingLocation location =
      LocateSetting(setting, IDE.RadToolKind(), IDE.IDEVersionNumber(), Platform);
  std::string text;
  if (!location.properties.empty()) {
    // Null for an installation that is not a TJclBDSInstallation; the phrase then names the
    // properties and platform but no file.
    const auto* bds = dynamic_cast<const TJclBDSInstallation*>(&IDE);
    for (std::size_t index = 0; index < location.properties.size(); ++index) {
      text += (index == 0 ? "" : " or ") + Quoted(location.properties[index]);
    }
    text += std::string(" (") + kPlatformNames[Platform] + ")";
    if (bds) text += " in " + bds->EnvOptionsFileName();
  }
  if (!location.section.empty()) {
    text += (text.empty() ? "" : ", else ") + Quoted(location.value_name) + " of HKEY_CURRENT_USER\\" +
            IDE.ConfigData().KeyPath() + "\\" + location.section;
  }
  switch (location.fallback) {
    case SettingDefault::DefaultProjectsFolderBpl:
      text += (text.empty() ? "" : ", else ") + std::string("the IDE's default projects folder + \"bpl\"");
      break;
    case SettingDefault::RootFolderLib:
      text += (text.empty() ? "" : ", else ") + std::string("the IDE's root folder + \"lib\"");
      break;
    case SettingDefault::None:
      break;
  }
  return text;
}

}  // namespace quaystone
