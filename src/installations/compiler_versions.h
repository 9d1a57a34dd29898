#pragma once

#include <optional>
#include <string>
#include <vector>

#include "installations/installation_types.h"

namespace quaystone {

// The Delphi compiler that an IDE ships.
struct CompilerRelease {
  // CompilerVersion, as the compiler writes it in its banner ("35.0").
  std::string compiler_version;
  // What {$LIBSUFFIX AUTO} gives ("280" for RAD Studio 11). It does not
  // follow the version tag everywhere: RAD Studio 2007 (d11) kept 2006's 100.
  std::string package_version;

  double CompilerVersionNumber() const;
  // "VER350".
  std::string VersionSymbol() const;
};

// The compiler of a classic Delphi or C++Builder, or of a RAD Studio version;
// none for an IDE without a Delphi compiler (C#Builder) or one not known here.
std::optional<CompilerRelease> FindCompilerRelease(TJclBorRADToolKind kind, int version);

// The conditional symbols that a compiler of this version defines by itself
// when it builds for Win32 or Win64: VERnnn, MSWINDOWS, WIN32/WIN64,
// CPUX86/CPUX64 and their companions.
std::vector<std::string> PredefinedSymbols(const CompilerRelease& release, bool win64);

}  // namespace quaystone
