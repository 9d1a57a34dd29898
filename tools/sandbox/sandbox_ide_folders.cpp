#include <string>
#include <vector>

#include "platform/paths.h"
#include "sandbox/sandbox_files.h"
#include "sandbox/sandbox_ide_layout.h"

namespace quaystone::sandbox_detail {
namespace {

// The names that the IDE's settings and the vendor's package sources use for
// the run-time packages of the IDE and of its optional libraries.
std::vector<std::string> OwnPackageSymbolFiles(const SandboxLibraries& libraries) {
  std::vector<std::string> names = {"rtl", "vcl", "vclx", "designide"};
  if (libraries.ibx) names.push_back("ibxpress");
  if (libraries.teechart) names.push_back("Tee");
  if (libraries.firedac) names.push_back("FireDAC");
  if (libraries.bde) names.push_back("bdertl");
  return names;
}

std::string PackageSymbolFileText(const std::string& name, const std::string& platform) {
  return CrLfLines(
      {"dccsim package symbols", "package " + name, "platform " + platform, "requires", "contains " + name});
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
  for (const std::string& program : programs) CopySandboxFile(compiler, JoinPath({bin, program}));

  if (layout.bds) {
    WriteSandboxFile(JoinPath({bin, "rsvars.bat"}), RsVarsText(layout, machine_root));
    CreateSandboxFolder(layout.common_folder);
  }

  const std::vector<std::string> folders = RuntimeLibraryFolders(layout);
  for (std::size_t index = 0; index < folders.size(); ++index) {
    const std::string platform = index == 0 ? "Win32" : "Win64";
    for (const std::string& name : OwnPackageSymbolFiles(layout.ide.libraries)) {
      WriteSandboxFile(JoinPath({folders[index], name + ".dcp"}), PackageSymbolFileText(name, platform));
    }
  }
}

}  // namespace quaystone::sandbox_detail
