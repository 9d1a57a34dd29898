#pragma once

#include "base/enum_set.h"

namespace quaystone {

enum TJclBorRADToolKind { brDelphi, brCppBuilder, brBorlandDevStudio };

// In the order of their executables in the IDE's bin folder, see
// CommandLineToolFileName.
enum TCommandLineTool { clAsm, clBcc32, clBcc64, clDcc32, clDcc64, clDccOSX32, clDccIL, clMake, clProj2Mak };
using TCommandLineTools = EnumSet<TCommandLineTool, clProj2Mak + 1>;

enum TJclBorPersonality {
  bpDelphi32,
  bpDelphi64,
  bpDelphiOSX32,
  bpBCBuilder32,
  bpBCBuilder64,
  bpDelphiNet32,
  bpDelphiNet64,
  bpCSBuilder32,
  bpCSBuilder64,
  bpVisualBasic32,
  bpVisualBasic64,
  bpDesign,
  bpUnknown
};
using TJclBorPersonalities = EnumSet<TJclBorPersonality, bpUnknown + 1>;

enum TJclBDSPlatform { bpWin32, bpWin64, bpOSX32 };

// Which of the IDE's executables a package list belongs to: the 32-bit IDE
// (bin\bds.exe) or the 64-bit one that RAD Studio 12.3 and later ship beside
// it (bin64\bds.exe), which keeps its own lists under the same key with
// " x64" appended to their names.
enum class IdeBitness { Ide32, Ide64 };

}  // namespace quaystone
