#include "compiler_identity.h"

#include <cctype>
#include <filesystem>
#include <map>
#include <string_view>

#include "base/text.h"
#include "compile_error.h"
#include "file_lookup.h"
#include "installations/compiler_versions.h"
#include "platform/paths.h"

namespace quaystone::dccsim {
namespace {

// The banner's copyright year per version; the compiler and package
// versions come from the core's table, which Quaystone names package
// binaries after.
const std::map<int, const char*> kRadStudioYears = {
    {3, "2004"},  {4, "2005"},  {5, "2007"},  {6, "2008"},  {7, "2009"},  {8, "2010"},  {9, "2011"},
    {10, "2012"}, {11, "2013"}, {12, "2013"}, {14, "2014"}, {15, "2014"}, {16, "2015"}, {17, "2015"},
    {18, "2016"}, {19, "2017"}, {20, "2018"}, {21, "2020"}, {22, "2021"}, {23, "2024"}, {37, "2025"},
};
// A separate table, since the numbers overlap: classic version 7 is from 2002, RAD Studio version
// 7 from 2009.
const std::map<int, const char*> kClassicYears = {
    {2, "1996"}, {3, "1997"}, {4, "1998"}, {5, "1999"}, {6, "2001"}, {7, "2002"},
};

constexpr const char* kUnknownYear = "2017";
const CompilerRelease kUnknownRelease{"32.0", ""};

// Version 0 would count as Borland here, so callers must test for an unknown version first.
std::string_view RadStudioVendor(int version) {
  if (version <= 4) return "Borland";
  if (version <= 6) return "CodeGear";
  return "Embarcadero";
}

// "19.0" gives 19; names that are not digits and dots give 0.
int RadStudioVersionFromName(std::string_view name) {
  if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) return 0;
  for (char c : name) {
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return 0;
  }
  // The part before the first dot counts; without a dot, find gives npos and substr takes the
  // whole name.
  return static_cast<int>(ParseInteger(name.substr(0, name.find('.'))).value_or(0));
}

// "Delphi7" gives 7: the first run of digits.
int ClassicVersionFromName(std::string_view name) {
  const std::size_t start = name.find_first_of("0123456789");
  if (start == std::string_view::npos) return 0;
  const std::size_t end = name.find_first_not_of("0123456789", start);
  // When the digits run to the end of the name, end is npos and substr clamps the length, so
  // "Delphi7" still gives "7".
  return static_cast<int>(ParseInteger(name.substr(start, end - start)).value_or(0));
}

std::string CopyrightHolder(std::string_view vendor) {
  if (vendor == "Borland") return "Borland Software Corporation";
  if (vendor == "CodeGear") return "CodeGear";
  return "Embarcadero Technologies, Inc.";
}

// The error_code overload keeps a failure from throwing; the result is then an empty path.
std::string AbsolutePath(const std::string& path) {
  std::error_code ignored;
  std::filesystem::path absolute = std::filesystem::absolute(ToFsPath(path), ignored);
  return FromFsPath(absolute.lexically_normal());
}

}  // namespace

CompilerIdentity IdentifyCompiler(const std::string& program_path,
                                  const std::optional<std::string>& platform_override) {
  CompilerIdentity identity;
  const std::string program_file = ExtractFileName(program_path);
  identity.program_name = ChangeFileExt(program_file, "");
  // The path is made absolute first because a bare "dcc32" carries no folder from which the IDE's
  // root could be found.
  identity.program_folder = ExcludeTrailingPathDelimiter(ExtractFilePath(AbsolutePath(program_path)));

  identity.win64 = FindText(program_file, "dcc64") != std::string::npos;
  if (platform_override) {
    if (!SameText(*platform_override, "Win32") && !SameText(*platform_override, "Win64")) {
      throw UsageError("dccsim: --dccsim-platform takes Win32 or Win64, not '" + *platform_override + "'");
    }
    // The override replaces what the file name says, in both directions: dcc64 with Win32 builds
    // for Win32.
    identity.win64 = SameText(*platform_override, "Win64");
  }
  identity.platform_name = identity.win64 ? "Win64" : "Win32";

  // program_folder has no trailing delimiter, so taking its path again climbs one level:
  // "C:\Studio\19.0\bin" gives the root "C:\Studio\19.0\", whose name "19.0" then gives version
  // 19.
  identity.root = ExtractFilePath(identity.program_folder);
  const std::string root_name = ExtractFileName(ExcludeTrailingPathDelimiter(identity.root));
  // Classic IDEs name the folder "Lib", RAD Studio "lib"; the stored name
  // tells them apart where the file system ignores case.
  identity.classic = HasEntryNamedExactly(identity.root, "Lib") &&
                     !HasEntryNamedExactly(identity.root, "lib") && DirectoryExists(identity.root + "Lib");
  const std::map<int, const char*>& years = identity.classic ? kClassicYears : kRadStudioYears;
  identity.ide_version =
      identity.classic ? ClassicVersionFromName(root_name) : RadStudioVersionFromName(root_name);
  std::optional<CompilerRelease> release =
      FindCompilerRelease(identity.classic ? brDelphi : brBorlandDevStudio, identity.ide_version);
  const auto year = years.find(identity.ide_version);
  // Release and year must both be known. Setting ide_version to 0 also guards the code below,
  // which reads the year iterator only when the version is not 0.
  if (!release || year == years.end()) {
    identity.ide_version = 0;
    release = kUnknownRelease;
  }
  identity.compiler_version = release->compiler_version;
  identity.package_version = release->package_version;
  identity.compiler_version_number = release->CompilerVersionNumber();

  const std::string_view vendor = identity.classic ? "Borland" : RadStudioVendor(identity.ide_version);
  if (identity.classic) {
    identity.banner.push_back("Borland Delphi Version " + identity.compiler_version);
  } else {
    identity.banner.push_back(std::string(identity.ide_version == 0 ? "Embarcadero" : vendor) +
                              " Delphi for " + identity.platform_name + " compiler version " +
                              identity.compiler_version);
  }
  const char* copyright_year = identity.ide_version == 0 ? kUnknownYear : year->second;
  identity.banner.push_back(std::string("Copyright (c) 1983,") + copyright_year + " " +
                            CopyrightHolder(identity.ide_version == 0 ? "Embarcadero" : vendor));

  identity.runtime_library_folders = {
      NativePath(identity.root + "lib/" + LowerCase(identity.platform_name) + "/release"),
      identity.root + "lib"};

  identity.predefined_symbols = PredefinedSymbols(*release, identity.win64);
  return identity;
}

}  // namespace quaystone::dccsim
