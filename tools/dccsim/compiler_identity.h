#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quaystone::dccsim {

// Which compiler the simulator stands for, told from its own program path:
// the platform from the program name (dcc64 builds for Win64, every other name
// for Win32), the IDE from the folder above the program's folder (the IDE's
// root). A RAD Studio root is named after its version ("19.0"); a classic
// Delphi root holds a "Lib" folder and carries its version in its name
// ("Delphi7"). Any other root makes an IDE of unknown version, which the
// simulator treats as compiler version 32.0 without a package version.
struct CompilerIdentity {
  // The program's name without extension ("dcc32"): its default configuration
  // file is this name + ".cfg" beside it.
  std::string program_name;
  std::string program_folder;
  bool win64 = false;
  std::string platform_name;  // "Win32" or "Win64"
  // The IDE's root folder with its trailing delimiter.
  std::string root;
  bool classic = false;
  // The IDE's version: RAD Studio's (BDS) number, or classic Delphi's; 0 when unknown.
  int ide_version = 0;
  std::string compiler_version;  // "32.0"
  // What {$LIBSUFFIX AUTO} gives ("250"); empty when unknown.
  std::string package_version;
  std::vector<std::string> banner;
  // The IDE's own run-time library folders, searched last for required
  // packages: root + lib/<platform>/release, then root + lib (letter case is
  // ignored, so a classic IDE's "Lib" is found too).
  std::vector<std::string> runtime_library_folders;
  // The conditional symbols that the compiler defines by itself.
  std::vector<std::string> predefined_symbols;
  // CompilerVersion in {$IF} expressions.
  double compiler_version_number = 0;
};

// platform_override is "Win32" or "Win64" (any letter case), from the switch
// --dccsim-platform; a UsageError for anything else.
CompilerIdentity IdentifyCompiler(const std::string& program_path,
                                  const std::optional<std::string>& platform_override);

}  // namespace quaystone::dccsim
