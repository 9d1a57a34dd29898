#include "engine/compiler_options.h"

namespace quaystone {

// The pieces keep their blanks exactly: where one that ends with a blank meets
// one that begins with one, two blanks stand between them.
std::string BuildCompilerOptions(const CompilerFolders& Folders, const TDxInstallOptions& Options) {
  auto quoted = [](const std::string& folder) { return "\"" + folder + "\""; };
  std::string text = " -$D- -$L- -$Y- -Q ";
  text += " -U" + quoted(Folders.dcp_output) + " -U" + quoted(Folders.shared_sources) + " -R" +
          quoted(Folders.shared_sources) + " ";
  text += " -B -NU" + quoted(Folders.library) + " -N0" + quoted(Folders.library) + " ";
  text += "-AWinTypes=Windows;WinProcs=Windows;DbiTypes=BDE;DbiProcs=BDE ";
  text +=
      "-NSWinapi;System.Win;Data.Win;Datasnap.Win;Web.Win;Soap.Win;Xml.Win;Bde;Vcl;Vcl.Imaging;Vcl.Touch;"
      "Vcl.Samples;Vcl.Shell;System;Xml;Data;Datasnap;Web;Soap;IBX;VclTee; ";
  if (Options.Contains(dxioNativeLookAndFeel)) text += " -DUSENATIVELOOKANDFEELASDEFAULT ";
  if (Options.Contains(dxioInstallToCppBuilder)) {
    text += " -JL -NB" + quoted(Folders.dcp_output) + " -NH" + quoted(Folders.library) + " -NO" +
            quoted(Folders.dcp_output) + " ";
  }
  return text;
}

}  // namespace quaystone
