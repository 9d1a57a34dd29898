#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quaystone {

// The optional database and chart libraries that an IDE of a sandbox has: their
// design packages are registered in the IDE and their run-time .dcp files lie
// in its lib folder.
struct SandboxLibraries {
  bool ibx = true;
  bool teechart = true;
  bool firedac = true;
  bool bde = true;
};

// One IDE of a sandbox machine.
struct SandboxIde {
  // RadStudio2006 is Borland Developer Studio 2006 (BDS 4.0): Win32 Delphi
  // only, its settings in the registry alone, its package outputs below
  // $(BDSPROJECTSDIR).
  enum Kind { Delphi7, RadStudioXE2, RadStudio102, RadStudio12, RadStudio13, RadStudio2006 };

  Kind kind = RadStudio102;
  // The 64-bit Delphi compiler; the RAD Studio family only.
  bool win64 = false;
  // The C++Builder personality; the RAD Studio family only.
  bool cpp_builder = false;
  SandboxLibraries libraries;
  // The 64-bit IDE (bin64/bds.exe, its own package lists, the Win64
  // design-time library); RAD Studio 12 and 13 with Win64 only.
  bool ide64 = false;
};

// The IDE of that kind as the sandbox tool makes it by default: RAD Studio
// 10.2 and later with Win64 and C++Builder, 12 and 13 with the 64-bit IDE.
SandboxIde DefaultSandboxIde(SandboxIde::Kind kind);

// Delphi 7 (IBX, TeeChart, BDE), RAD Studio XE2 (IBX, TeeChart, BDE) and RAD
// Studio 10.2 with Win64, C++Builder and all four libraries.
std::vector<SandboxIde> StandardSandboxIdes();

// The compiler simulator built with the project; empty when it was not built.
std::string DefaultSandboxCompiler();

struct SandboxOptions {
  // The folder that stands for the machine; created where missing.
  std::string root;
  // At most one IDE of each kind; the registry lists them in this order within
  // their family.
  std::vector<SandboxIde> ides = StandardSandboxIdes();
  // The vendor's source tree for the built-in catalogue.
  bool vendor_tree = true;
  // Component folders left out of the vendor tree, by component name.
  std::vector<std::string> omitted_components;
  // Packages whose sources carry a {$MESSAGE FATAL} line, so that every
  // compile of them fails: a base name ("cxGrid") for every IDE of the
  // sandbox, a package name ("cxGridRS25") for that IDE only. Letter case is
  // ignored.
  std::vector<std::string> failing_packages;
  // What ExpressCore Library/Sources/dxCore.pas declares as dxBuildNumber.
  std::uint32_t build_number = 20160104;
  // Copied into every IDE's bin folder under the names of its tools and of
  // the IDE executable.
  std::string compiler = DefaultSandboxCompiler();
};

// What BuildSandbox made; folders without a trailing delimiter unless noted.
struct Sandbox {
  std::string root;
  std::string registry_file;
  // Stands for the user's %APPDATA%.
  std::string app_data_folder;
  // Stands for the user's documents folder; the registry records it
  // ("Personal" of the shell folders) where an IDE of the sandbox reads it.
  std::string documents_folder;
  // The installation file directory; empty without a vendor tree.
  std::string vendor_folder;
  // Each IDE's root folder in the order of SandboxOptions::ides, with its
  // trailing delimiter as the registry holds it.
  std::vector<std::string> ide_roots;
};

// Raises an Error, before anything is written, for options that no machine
// can have: an IDE twice, Win64 or C++Builder on Delphi 7 or RAD Studio
// 2006, the 64-bit IDE
// without Win64 or before RAD Studio 12, a missing compiler,
// a component to leave out or a package to fail that the catalogue lacks.
void CheckSandboxOptions(const SandboxOptions& options);

// Writes the machine below options.root: the registry file, the IDE folders,
// the IDEs' option files in the application-data folder and the vendor tree.
// Checks the options first; raises an Error naming the file or the option at
// fault.
Sandbox BuildSandbox(const SandboxOptions& options);

}  // namespace quaystone
