#include "compiler_identity.h"

#include <array>
#include <cctype>
#include <filesystem>
#include <string_view>

#include "base/text.h"
#include "compile_error.h"
#include "file_lookup.h"
#include "platform/paths.h"

namespace quaystone::dccsim {
namespace {

struct VersionFacts {
  int ide_version;
  const char* compiler_version;
  const char* package_version;
  const char* vendor;
  const char* copyright_year;
};

constexpr std::array kRadStudioVersions = {
    VersionFacts{3, "17.0", "90", "Borland", "2004"},
    VersionFacts{4, "18.0", "100", "Borland", "2005"},
    VersionFacts{5, "18.5", "100", "CodeGear", "2007"},
    VersionFacts{6, "20.0", "120", "CodeGear", "2008"},
    VersionFacts{7, "21.0", "140", "Embarcadero", "2009"},
    VersionFacts{8, "22.0", "150", "Embarcadero", "2010"},
    VersionFacts{9, "23.0", "160", "Embarcadero", "2011"},
    VersionFacts{10, "24.0", "170", "Embarcadero", "2012"},
    VersionFacts{11, "25.0", "180", "Embarcadero", "2013"},
    VersionFacts{12, "26.0", "190", "Embarcadero", "2013"},
    VersionFacts{14, "27.0", "200", "Embarcadero", "2014"},
    VersionFacts{15, "28.0", "210", "Embarcadero", "2014"},
    VersionFacts{16, "29.0", "220", "Embarcadero", "2015"},
    VersionFacts{17, "30.0", "230", "Embarcadero", "2015"},
    VersionFacts{18, "31.0", "240", "Embarcadero", "2016"},
    VersionFacts{19, "32.0", "250", "Embarcadero", "2017"},
    VersionFacts{20, "33.0", "260", "Embarcadero", "2018"},
    VersionFacts{21, "34.0", "270", "Embarcadero", "2020"},
    VersionFacts{22, "35.0", "280", "Embarcadero", "2021"},
    VersionFacts{23, "36.0", "290", "Embarcadero", "2024"},
    VersionFacts{37, "37.0", "370", "Embarcadero", "2025"},
};

constexpr std::array kClassicVersions = {
    VersionFacts{2, "9.0", "20", "Borland", "1996"},  VersionFacts{3, "10.0", "30", "Borland", "1997"},
    VersionFacts{4, "12.0", "40", "Borland", "1998"}, VersionFacts{5, "13.0", "50", "Borland", "1999"},
    VersionFacts{6, "14.0", "60", "Borland", "2001"}, VersionFacts{7, "15.0", "70", "Borland", "2002"},
};

constexpr VersionFacts kUnknownVersion{0, "32.0", "", "Embarcadero", "2017"};

template <std::size_t N>
const VersionFacts* FindVersion(const std::array<VersionFacts, N>& table, int version) {
  for (const VersionFacts& facts : table) {
    if (facts.ide_version == version) return &facts;
  }
  return nullptr;
}

// "19.0" gives 19; names that are not digits and dots give 0.
int RadStudioVersionFromName(std::string_view name) {
  if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) return 0;
  for (char c : name) {
    if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') return 0;
  }
  return static_cast<int>(ParseInteger(name.substr(0, name.find('.'))).value_or(0));
}

// "Delphi7" gives 7: the first run of digits.
int ClassicVersionFromName(std::string_view name) {
  const std::size_t start = name.find_first_of("0123456789");
  if (start == std::string_view::npos) return 0;
  const std::size_t end = name.find_first_not_of("0123456789", start);
  return static_cast<int>(ParseInteger(name.substr(start, end - start)).value_or(0));
}

std::string CopyrightHolder(std::string_view vendor) {
  if (vendor == "Borland") return "Borland Software Corporation";
  if (vendor == "CodeGear") return "CodeGear";
  return "Embarcadero Technologies, Inc.";
}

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
  identity.program_folder = ExcludeTrailingPathDelimiter(ExtractFilePath(AbsolutePath(program_path)));

  identity.win64 = FindText(program_file, "dcc64") != std::string::npos;
  if (platform_override) {
    if (!SameText(*platform_override, "Win32") && !SameText(*platform_override, "Win64")) {
      throw UsageError("dccsim: --dccsim-platform takes Win32 or Win64, not '" + *platform_override + "'");
    }
    identity.win64 = SameText(*platform_override, "Win64");
  }
  identity.platform_name = identity.win64 ? "Win64" : "Win32";

  identity.root = ExtractFilePath(identity.program_folder);
  const std::string root_name = ExtractFileName(ExcludeTrailingPathDelimiter(identity.root));
  // Classic IDEs name the folder "Lib", RAD Studio "lib"; the stored name
  // tells them apart where the file system ignores case.
  identity.classic = HasEntryNamedExactly(identity.root, "Lib") &&
                     !HasEntryNamedExactly(identity.root, "lib") && DirectoryExists(identity.root + "Lib");
  const VersionFacts* facts = nullptr;
  if (identity.classic) {
    identity.ide_version = ClassicVersionFromName(root_name);
    facts = FindVersion(kClassicVersions, identity.ide_version);
  } else {
    identity.ide_version = RadStudioVersionFromName(root_name);
    facts = FindVersion(kRadStudioVersions, identity.ide_version);
  }
  if (!facts) {
    identity.ide_version = 0;
    facts = &kUnknownVersion;
  }
  identity.compiler_version = facts->compiler_version;
  identity.package_version = facts->package_version;
  identity.compiler_version_number = std::stod(identity.compiler_version);

  if (identity.classic) {
    identity.banner.push_back(std::string("Borland Delphi Version ") + facts->compiler_version);
  } else {
    identity.banner.push_back(std::string(facts->vendor) + " Delphi for " + identity.platform_name +
                              " compiler version " + facts->compiler_version);
  }
  identity.banner.push_back(std::string("Copyright (c) 1983,") + facts->copyright_year + " " +
                            CopyrightHolder(facts->vendor));

  identity.runtime_library_folders = {
      NativePath(identity.root + "lib/" + LowerCase(identity.platform_name) + "/release"),
      identity.root + "lib"};

  std::string version_symbol = "VER" + identity.compiler_version;
  version_symbol.erase(version_symbol.find('.'), 1);
  identity.predefined_symbols = {version_symbol, "MSWINDOWS", "ASSEMBLER"};
  if (identity.win64) {
    identity.predefined_symbols.insert(identity.predefined_symbols.end(), {"WIN64", "CPUX64", "CPU64BITS"});
  } else {
    identity.predefined_symbols.insert(identity.predefined_symbols.end(),
                                       {"WIN32", "CPUX86", "CPU386", "CPU32BITS"});
  }
  if (identity.compiler_version_number >= 14) identity.predefined_symbols.push_back("CONDITIONALEXPRESSIONS");
  if (identity.compiler_version_number >= 20) identity.predefined_symbols.push_back("UNICODE");
  return identity;
}

}  // namespace quaystone::dccsim
