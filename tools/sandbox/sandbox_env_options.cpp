/*
 * Produces the text of an IDE's environment options file, an MSBuild project with one property
 * group per target platform. EnvOptionsFileText picks the platforms and their order, PlatformGroup
 * fills each group, and ProjectText turns the groups into XML with CR LF line ends. The search
 * paths come from BdsPlatformPathLists, which is visible outside this file too. Variables such as
 * $(BDSLIB) are written unexpanded, for the reader of the file to resolve.
 */
#include <string>
#include <vector>

#include "platform/paths.h"
#include "sandbox/sandbox_files.h"
#include "sandbox/sandbox_ide_layout.h"

namespace quaystone::sandbox_detail {
namespace {

struct Property {
  std::string name;
  std::string value;  // empty: written self-closed
};

// The properties are written in the order they are added.
struct PropertyGroup {
  std::string platform;
  std::vector<Property> properties;
};

// The groups of one target platform. The Win64 group leaves
// CBuilderBPLOutputPath empty, so that readers fall back to DelphiDLLOutputPath.
PropertyGroup PlatformGroup(const IdeLayout& layout, const std::string& platform) {
  const bool win32 = platform == "Win32";
  // Win32 output lies directly in the common folders, other platforms in a subfolder: Dcp for
  // Win32, Dcp plus $(Platform) for Win64. The delimiter is made a std::string first, because
  // adding a char to a literal would be pointer arithmetic.
  const std::string below_platform = win32 ? "" : std::string(1, PathDelim) + "$(Platform)";
  const std::string dcp = JoinPath({"$(BDSCOMMONDIR)", "Dcp"}) + below_platform;
  const std::string bpl = JoinPath({"$(BDSCOMMONDIR)", "Bpl"}) + below_platform;
  PropertyGroup group{platform, {}};
  auto add = [&](std::string name, std::string value) { group.properties.push_back({name, value}); };
  add("DefaultProfile", "");
  add("DelphiDCPOutput", dcp);
  const BdsPathLists lists = BdsPlatformPathLists(layout, platform);
  add("DelphiLibraryPath", lists.delphi_library);
  add("DelphiBrowsingPath", lists.delphi_browsing);
  add("DelphiNamespaceSearchPath", "");
  add("DelphiDebugDCUPath", JoinPath({"$(BDSLIB)", "$(Platform)", "debug"}));
  add("DelphiDLLOutputPath", bpl);
  add("DelphiHPPOutputPath", JoinPath({"$(BDSCOMMONDIR)", "hpp"}) + below_platform);
  add("DelphiTranslatedLibraryPath", JoinPath({"$(BDSLIB)", "$(Platform)", "release", "$(LANGDIR)"}));
  // Android and OSX32 groups carry no C++Builder properties, even when the IDE has that
  // personality.
  if (layout.ide.cpp_builder && platform != "Android" && platform != "OSX32") {
    add("CBuilderBPLOutputPath", win32 ? bpl : "");
    add("CBuilderLibraryPath", lists.cbuilder_library);
    add("CBuilderBrowsingPath", lists.cbuilder_browsing);
  }
  return group;
}

// outer is put before the root element and indent is added per level. With a tab for both,
// properties sit behind three tabs; with four spaces and an empty outer, behind eight spaces.
std::string ProjectText(const std::vector<PropertyGroup>& groups, const std::string& indent,
                        const std::string& outer) {
  const std::string i1 = outer + indent;
  const std::string i2 = i1 + indent;
  const std::string i3 = i2 + indent;
  // The byte-order mark has to be the very first bytes, so it precedes even the indent of the root
  // element.
  std::string text =
      "\xEF\xBB\xBF" + outer + "<Project xmlns=\"http://schemas.microsoft.com/developer/msbuild/2003\">\r\n";
  text +=
      CrLfLines({i1 + "<ProjectExtensions>",
                 i2 + "<Borland.Personality>Environment.Personality.12</Borland.Personality>",
                 i2 + "<Borland.ProjectType/>", i2 + "<BorlandProject>", i3 + "<Environment.Personality/>",
                 i2 + "</BorlandProject>", i2 + "<ProjectFileVersion>12</ProjectFileVersion>",
                 i1 + "</ProjectExtensions>", i1 + "<PropertyGroup/>"});
  for (const PropertyGroup& group : groups) {
    // The condition is literal text that MSBuild evaluates, so a reader gets only the group of its
    // own platform.
    text += i1 + "<PropertyGroup Condition=\"'$(Platform)'=='" + group.platform + "'\">\r\n";
    for (const Property& property : group.properties) {
      // An empty value gives a self-closed element such as <DefaultProfile/>, so the property is
      // present but blank.
      text +=
          i2 +
          (property.value.empty() ? "<" + property.name + "/>"
                                  : "<" + property.name + ">" + property.value + "</" + property.name + ">") +
          "\r\n";
    }
    text += i1 + "</PropertyGroup>\r\n";
  }
  text += outer + "</Project>\r\n";
  return text;
}

}  // namespace

BdsPathLists BdsPlatformPathLists(const IdeLayout& layout, const std::string& platform) {
  const bool win32 = platform == "Win32";
  const std::string below_platform = win32 ? "" : std::string(1, PathDelim) + "$(Platform)";
  // Must match the DelphiDCPOutput of PlatformGroup: with the output folder on the library path, a
  // package compiled there is found by those that require it.
  const std::string dcp = JoinPath({"$(BDSCOMMONDIR)", "Dcp"}) + below_platform;
  // Win32 spells the platform variable in capitals once and ends its browsing
  // path with ";", as real files do.
  const std::string platform_variable =
      win32 && layout.ide.kind == SandboxIde::RadStudio102 ? "$(PLATFORM)" : "$(Platform)";
  // Every platform except OSX32 gets the win folder, Android included.
  const std::string rtl_folder = platform == "OSX32" ? "osx" : "win";
  BdsPathLists lists;
  lists.delphi_library = JoinPath({"$(BDSLIB)", platform_variable, "release"}) + ";" +
                         JoinPath({"$(BDSUSERDIR)", "Imports"}) + ";" + JoinPath({"$(BDS)", "Imports"}) +
                         ";" + dcp + ";" + JoinPath({"$(BDS)", "include"});
  lists.delphi_browsing =
      JoinPath({"$(BDS)", "SOURCE", "VCL"}) + ";" + JoinPath({"$(BDS)", "source", "rtl", "common"}) + ";" +
      JoinPath({"$(BDS)", "SOURCE", "RTL", "SYS"}) + ";" + JoinPath({"$(BDS)", "source", "rtl", rtl_folder}) +
      ";" + JoinPath({"$(BDS)", "source", "ToolsAPI"}) + ";" + JoinPath({"$(BDS)", "SOURCE", "IBX"}) +
      (win32 ? ";" : "");
  // Without C++Builder both lists stay empty. With it they are filled for any platform, and
  // PlatformGroup decides whether to write them.
  if (layout.ide.cpp_builder) {
    lists.cbuilder_library = JoinPath({"$(BDSLIB)", "$(Platform)", "release"}) + ";" +
                             JoinPath({"$(BDSLIB)", "$(Platform)", "$(Configuration)", "psdk"}) + ";" +
                             JoinPath({"$(BDSINCLUDE)", "windows", "vcl"}) + ";" + dcp;
    lists.cbuilder_browsing = JoinPath({"$(BDS)", "source", "vcl"}) + ";" +
                              JoinPath({"$(BDS)", "source", "rtl", "common"}) + ";" +
                              JoinPath({"$(BDSINCLUDE)", "windows", "vcl"});
  }
  return lists;
}

// The layout's kind selects platform order and indentation. RadStudio102 with Win64 gives Win32,
// Win64, Android; without Win64 the middle group is left out. The XE2 file always has OSX32 and no
// Android group.
std::string EnvOptionsFileText(const IdeLayout& layout) {
  std::vector<PropertyGroup> groups;
  if (layout.ide.kind == SandboxIde::RadStudioXE2) {
    // XE2 indents with tabs, the root element too, and writes Win64 and OSX32
    // before Win32.
    if (layout.ide.win64) groups.push_back(PlatformGroup(layout, "Win64"));
    groups.push_back(PlatformGroup(layout, "OSX32"));
    groups.push_back(PlatformGroup(layout, "Win32"));
    return ProjectText(groups, "\t", "\t");
  }
  groups.push_back(PlatformGroup(layout, "Win32"));
  if (layout.ide.win64) groups.push_back(PlatformGroup(layout, "Win64"));
  groups.push_back(PlatformGroup(layout, "Android"));
  return ProjectText(groups, "    ", "");
}

}  // namespace quaystone::sandbox_detail
