#include "ide/dx_ide.h"

namespace quaystone {
namespace {
constexpr std::string_view kEnvironmentVariables = "Environment Variables";
}

int TDxIDEs::IndexOf(const TJclBorRADToolInstallation* IDE) const {
  for (int index = 0; index < Count(); ++index) {
    if (Installations(index) == IDE) return index;
  }
  return -1;
}

bool IDESupportsWin64(const TJclBorRADToolInstallation& IDE) { return IDE.HasCommandLineTool(clDcc64); }

bool IDESupportsCppBuilder(const TJclBorRADToolInstallation& IDE) {
  return IDE.HasPersonality(bpBCBuilder32);
}

bool IsRADStudio(const TJclBorRADToolInstallation& IDE) { return IDE.RadToolKind() == brBorlandDevStudio; }

bool CppBuilderCoversPlatform(const TJclBorRADToolInstallation& IDE, TJclBDSPlatform Platform) {
  return IDE.HasPersonality(Platform == bpWin64 ? bpBCBuilder64 : bpBCBuilder32);
}

TJclBDSInstallation* AsRADStudio(TJclBorRADToolInstallation& IDE) {
  return dynamic_cast<TJclBDSInstallation*>(&IDE);
}

const TJclBDSInstallation* AsRADStudio(const TJclBorRADToolInstallation& IDE) {
  return dynamic_cast<const TJclBDSInstallation*>(&IDE);
}

std::string GetIDEEnvironmentVariable(const TJclBorRADToolInstallation& IDE, std::string_view Name) {
  return IDE.ConfigData().ReadString(kEnvironmentVariables, Name, "");
}

void SetIDEEnvironmentVariable(TJclBorRADToolInstallation& IDE, std::string_view Name,
                               std::string_view Value) {
  if (!Value.empty()) {
    IDE.ConfigData().WriteString(kEnvironmentVariables, Name, Value);
  } else {
    IDE.ConfigData().DeleteValue(kEnvironmentVariables, Name);
  }
}

}  // namespace quaystone
