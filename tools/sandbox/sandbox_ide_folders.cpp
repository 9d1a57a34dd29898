#include <string>
#include <vector>

#include "platform/paths.h"
#include "sandbox/sandbox_files.h"
#include "sandbox/sandbox_ide_layout.h"

namespace quaystone::sandbox_detail {
namespace {

struct OwnPackage {
  const char* name;
  const char* units;  // blank-separated
};

// The run-time packages of the IDE and of its optional libraries, under the
// names that the vendor's package sources require them by.
// The design-time library exists for Win64 only where the 64-bit IDE does.
std::vector<OwnPackage> OwnPackages(const SandboxLibraries& libraries, bool design_time) {
  std::vector<OwnPackage> packages = {{"rtl", "System SysInit SysUtils Classes"},
                                      {"vcl", "Controls Forms Graphics"},
                                      {"vclx", "ExtCtrls CheckLst"}};
  if (design_time) packages.push_back({"designide", "DesignIntf DesignEditors"});
  if (libraries.ibx) packages.push_back({"ibxpress", "IBDatabase IBCustomDataSet"});
  if (libraries.teechart) packages.push_back({"Tee", "TeEngine Chart"});
  if (libraries.firedac) packages.push_back({"FireDAC", "FireDAC.Comp.Client"});
  if (libraries.bde) packages.push_back({"bdertl", "DBTables"});
  return packages;
}

// The compiler simulator's own record of a package's symbols.
std::string PackageSymbolFileText(const OwnPackage& package, const std::string& platform) {
  return std::string("dccsim package symbols\npackage ") + package.name + "\nplatform " + platform +
         "\nrequires\ncontains " + package.units + "\n";
}

// bin/rsvars.bat as the installer writes it: unquoted paths, PLATFORM set
// to nothing.
std::string RsVarsText(const IdeLayout& layout, const std::string& machine_root) {
  const std::string root = ExcludeTrailingPathDelimiter(layout.root);
  const std::string framework =
      JoinPath({machine_root, "Windows", "Microsoft.NET", "Framework", "v4.0.30319"});
  return CrLfLines({"@SET BDS=" + root, "@SET BDSINCLUDE=" + JoinPath({root, "include"}),
                    "@SET BDSCOMMONDIR=" + layout.common_folder, "@SET FrameworkDir=" + framework,
                    "@SET FrameworkVersion=v4.5", "@SET FrameworkSDKDir=",
                    "@SET PATH=%FrameworkDir%;%FrameworkSDKDir%;" + JoinPath({root, "bin"}) + ";" +
                        JoinPath({root, "bin64"}) + ";%PATH%",
                    "@SET LANGDIR=EN", "@SET PLATFORM=", "@SET PlatformSDK="});
}

}  // namespace

void WriteIdeFolders(const IdeLayout& layout, const std::string& compiler, const std::string& machine_root) {
  const std::string bin = layout.root + "bin";
  std::vector<std::string> programs = {layout.executable, "dcc32.exe"};
  if (layout.ide.win64) programs.push_back("dcc64.exe");
  if (layout.ide.cpp_builder) programs.push_back("bcc32.exe");
  // RAD Studio 10.2 and later have the 64-bit C++ compiler too; XE2 had none.
  if (layout.ide.cpp_builder && layout.ide.win64 && layout.ide.kind != SandboxIde::RadStudioXE2) {
    programs.push_back("bcc64.exe");
  }
  for (const std::string& program : programs) CopySandboxFile(compiler, JoinPath({bin, program}));
  if (layout.ide.ide64) CopySandboxFile(compiler, JoinPath({layout.root + "bin64", layout.executable}));

  if (layout.bds && !layout.library_section) {
    WriteSandboxFile(JoinPath({bin, "rsvars.bat"}), RsVarsText(layout, machine_root));
    CreateSandboxFolder(layout.common_folder);
  }

  const std::vector<std::string> folders = RuntimeLibraryFolders(layout);
  for (std::size_t index = 0; index < folders.size(); ++index) {
    const std::string platform = index == 0 ? "Win32" : "Win64";
    for (const OwnPackage& package : OwnPackages(layout.ide.libraries, index == 0 || layout.ide.ide64)) {
      WriteSandboxFile(JoinPath({folders[index], std::string(package.name) + ".dcp"}),
                       PackageSymbolFileText(package, platform));
    }
  }
}

}  // namespace quaystone::sandbox_detail
