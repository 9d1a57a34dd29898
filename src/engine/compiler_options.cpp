#include "engine/compiler_options.h"

#include "platform/windows_command_line.h"

namespace quaystone {

// The pieces keep their blanks exactly: where one that ends with a blank meets
// one that begins with one, two blanks stand between them. The folders are
// quoted by the Windows rules: IDEs keep output folders with a trailing
// backslash, which would otherwise escape the closing quote and join the
// next switch to the folder.
std::string BuildCompilerOptions(const CompilerFolders& folders, const TDxInstallOptions& Options) {
  auto quoted = [](const std::string& folder) { return QuoteWindowsValue(folder); };
  std::string text = " -$D- -$L- -$Y- -Q ";
  text += " -U" + quoted(folders.dcp_output) + " -U" + quoted(folders.shared_sources) + " -R" +
          quoted(folders.shared_sources) + " ";
  text += " -B -NU" + quoted(folders.library) + " -N0" + quoted(folders.library) + " ";
  text += "-AWinTypes=Windows;WinProcs=Windows;DbiTypes=BDE;DbiProcs=BDE ";
  text +=
      "-NSWinapi;System.Win;Data.Win;Datasnap.Win;Web.Win;Soap.Win;Xml.Win;Bde;Vcl;Vcl.Imaging;Vcl.Touch;"
      "Vcl.Samples;Vcl.Shell;System;Xml;Data;Datasnap;Web;Soap;IBX;VclTee; ";
  if (Options.Contains(dxioNativeLookAndFeel)) text += " -DUSENATIVELOOKANDFEELASDEFAULT ";
  if (Options.Contains(dxioInstallToCppBuilder)) {
    text += " -JL -NB" + quoted(folders.dcp_output) + " -NH" + quoted(folders.library) + " -NO" +
            quoted(folders.dcp_output) + " ";
  }
  return text;
}

}  // namespace quaystone
