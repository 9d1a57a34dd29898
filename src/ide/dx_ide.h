#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "installations/installations.h"

namespace quaystone {

// The IDEs of the machine as the system addresses them: by their position in
// this list.
class TDxIDEs : public TJclBorRADToolInstallations {
 public:
  using TJclBorRADToolInstallations::TJclBorRADToolInstallations;

  // The position of this very object (compared by identity); -1 when it is not
  // in the list.
  int IndexOf(const TJclBorRADToolInstallation* IDE) const;
};

// The IDEs of one run, in run order; not owned.
using TDxIDEArray = std::vector<TJclBorRADToolInstallation*>;

inline constexpr std::array<const char*, 3> DxIDEPlatformNames = {"Win32", "Win64", "OSX32"};

bool IDESupportsWin64(const TJclBorRADToolInstallation& IDE);
bool IDESupportsCppBuilder(const TJclBorRADToolInstallation& IDE);
bool IsRADStudio(const TJclBorRADToolInstallation& IDE);
// The IDE ships the 64-bit IDE (bin64\bds.exe) beside its 32-bit one.
bool IDEHas64BitIDE(const TJclBorRADToolInstallation& IDE);
// The 64-bit IDE keeps environment variables of its own, in "Environment
// Variables x64" (RAD Studio 13 and later; 12 shares the 32-bit IDE's).
bool IDE64HasOwnEnvironmentVariables(const TJclBorRADToolInstallation& IDE);
// Whether the IDE's C++Builder personality builds for the platform: the 32-bit
// one for Win32, the 64-bit one for Win64 (RAD Studio XE2, say, has the 64-bit
// Delphi compiler but only the 32-bit C++Builder).
bool CppBuilderCoversPlatform(const TJclBorRADToolInstallation& IDE, TJclBDSPlatform Platform);
// The IDE as a member of the RAD Studio family; null for a classic IDE.
TJclBDSInstallation* AsRADStudio(TJclBorRADToolInstallation& IDE);
const TJclBDSInstallation* AsRADStudio(const TJclBorRADToolInstallation& IDE);

// The 32-bit IDE's "Environment Variables", or with IdeBitness::Ide64 the
// 64-bit IDE's "Environment Variables x64".
std::string GetIDEEnvironmentVariable(const TJclBorRADToolInstallation& IDE, std::string_view Name,
                                      IdeBitness ide = IdeBitness::Ide32);
void SetIDEEnvironmentVariable(TJclBorRADToolInstallation& IDE, std::string_view Name, std::string_view Value,
                               IdeBitness ide = IdeBitness::Ide32);

}  // namespace quaystone
