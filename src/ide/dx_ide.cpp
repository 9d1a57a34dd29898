/*
 * Answers what an installation supports, and reads and writes the environment variables in its
 * configuration data. The checks ask the installation for its tools, personalities, kind or
 * version and store nothing themselves. The getter and the setter both choose their section
 * through EnvironmentSection, so a value written for one bitness is read back from the same place.
 */
#include "ide/dx_ide.h"

namespace quaystone {
namespace {
constexpr std::string_view kEnvironmentVariables = "Environment Variables";
constexpr std::string_view kEnvironmentVariables64 = "Environment Variables x64";
constexpr int kFirstVersionWithOwnEnvironmentVariables64 = 37;

// Goes by the bitness alone. Whether the installation has a 64-bit section of its own is for the
// caller to ask of IDE64HasOwnEnvironmentVariables.
std::string_view EnvironmentSection(IdeBitness ide) {
  return ide == IdeBitness::Ide64 ? kEnvironmentVariables64 : kEnvironmentVariables;
}
}  // namespace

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

bool IDEHas64BitIDE(const TJclBorRADToolInstallation& IDE) { return IDE.HasIDE64(); }

bool IDE64HasOwnEnvironmentVariables(const TJclBorRADToolInstallation& IDE) {
  // The number means something only together with the kind, as classic Delphi and RAD Studio both
  // have a version 7. RAD Studio 23 gives false, 37 gives true.
  return IsRADStudio(IDE) && IDE.IDEVersionNumber() >= kFirstVersionWithOwnEnvironmentVariables64;
}

bool CppBuilderCoversPlatform(const TJclBorRADToolInstallation& IDE, TJclBDSPlatform Platform) {
  // A platform other than bpWin64 is judged by the 32-bit personality, not just Win32.
  return IDE.HasPersonality(Platform == bpWin64 ? bpBCBuilder64 : bpBCBuilder32);
}

TJclBDSInstallation* AsRADStudio(TJclBorRADToolInstallation& IDE) {
  // Casting a pointer gives null on a mismatch, where casting the reference would throw.
  return dynamic_cast<TJclBDSInstallation*>(&IDE);
}

const TJclBDSInstallation* AsRADStudio(const TJclBorRADToolInstallation& IDE) {
  return dynamic_cast<const TJclBDSInstallation*>(&IDE);
}

std::string GetIDEEnvironmentVariable(const TJclBorRADToolInstallation& IDE, std::string_view Name,
                                      IdeBitness ide) {
  return IDE.ConfigData().ReadString(EnvironmentSection(ide), Name, "");
}

void SetIDEEnvironmentVariable(TJclBorRADToolInstallation& IDE, std::string_view Name, std::string_view Value,
                               IdeBitness ide) {
  const std::string_view section = EnvironmentSection(ide);
  // An empty value deletes the variable instead of storing it empty; the getter, whose default is
  // empty, then reads the same result.
  if (!Value.empty()) {
    IDE.ConfigData().WriteString(section, Name, Value);
  } else {
    IDE.ConfigData().DeleteValue(section, Name);
  }
}

}  // namespace quaystone
