/*
 * Finds the compiler that an IDE ships from the IDE's kind and version number, and derives from it
 * the symbols that the compiler predefines. FindCompilerRelease picks one of three constant tables
 * and searches it, and PredefinedSymbols works on the release found. The compiler version stays
 * text, as the banner and the VER symbol need it, and becomes a number only for comparing.
 */
#include "installations/compiler_versions.h"

#include <array>
#include <charconv>

namespace quaystone {
namespace {

struct ReleaseRow {
  int ide_version;
  const char* compiler_version;
  const char* package_version;
};

// The IDE versions have gaps (12 is followed by 14, 23 by 37), so rows are found by comparing
// ide_version, not by position. A new release needs a row here, or FindCompilerRelease returns
// nothing for it.
constexpr std::array kBdsReleases = {
    ReleaseRow{2, "16.0", "80"},   ReleaseRow{3, "17.0", "90"},   ReleaseRow{4, "18.0", "100"},
    ReleaseRow{5, "18.5", "100"},  ReleaseRow{6, "20.0", "120"},  ReleaseRow{7, "21.0", "140"},
    ReleaseRow{8, "22.0", "150"},  ReleaseRow{9, "23.0", "160"},  ReleaseRow{10, "24.0", "170"},
    ReleaseRow{11, "25.0", "180"}, ReleaseRow{12, "26.0", "190"}, ReleaseRow{14, "27.0", "200"},
    ReleaseRow{15, "28.0", "210"}, ReleaseRow{16, "29.0", "220"}, ReleaseRow{17, "30.0", "230"},
    ReleaseRow{18, "31.0", "240"}, ReleaseRow{19, "32.0", "250"}, ReleaseRow{20, "33.0", "260"},
    ReleaseRow{21, "34.0", "270"}, ReleaseRow{22, "35.0", "280"}, ReleaseRow{23, "36.0", "290"},
    ReleaseRow{37, "37.0", "370"},
};

constexpr std::array kClassicDelphiReleases = {
    ReleaseRow{2, "9.0", "20"},  ReleaseRow{3, "10.0", "30"}, ReleaseRow{4, "12.0", "40"},
    ReleaseRow{5, "13.0", "50"}, ReleaseRow{6, "14.0", "60"}, ReleaseRow{7, "15.0", "70"},
};

// C++Builder n ships the Delphi compiler of its time.
constexpr std::array kClassicCppBuilderReleases = {
    ReleaseRow{3, "10.0", "30"},
    ReleaseRow{4, "12.0", "40"},
    ReleaseRow{5, "13.0", "50"},
    ReleaseRow{6, "14.0", "60"},
};

template <std::size_t N>
std::optional<CompilerRelease> Find(const std::array<ReleaseRow, N>& rows, int version) {
  for (const ReleaseRow& row : rows) {
    if (row.ide_version == version) return CompilerRelease{row.compiler_version, row.package_version};
  }
  return std::nullopt;
}

}  // namespace

// from_chars, not stod: the desktop program runs under the user's locale,
// whose decimal separator may be a comma.
double CompilerRelease::CompilerVersionNumber() const {
  // Stays 0 when the text does not start with a number, since from_chars then leaves it untouched;
  // PredefinedSymbols then adds neither of the symbols that depend on the version.
  double number = 0;
  std::from_chars(compiler_version.data(), compiler_version.data() + compiler_version.size(), number);
  return number;
}

std::string CompilerRelease::VersionSymbol() const {
  std::string symbol = "VER" + compiler_version;
  // Turns "18.5" into VER185. The version must contain a dot, as each table row's does: without
  // one, find returns npos and erase throws.
  symbol.erase(symbol.find('.'), 1);
  return symbol;
}

std::optional<CompilerRelease> FindCompilerRelease(TJclBorRADToolKind kind, int version) {
  switch (kind) {
    case brDelphi:
      return Find(kClassicDelphiReleases, version);
    case brCppBuilder:
      return Find(kClassicCppBuilderReleases, version);
    case brBorlandDevStudio:
      // Leaves the switch for the RAD Studio table, which also serves a kind that has no case
      // here.
      break;
  }
  return Find(kBdsReleases, version);
}

std::vector<std::string> PredefinedSymbols(const CompilerRelease& release, bool win64) {
  std::vector<std::string> symbols = {release.VersionSymbol(), "MSWINDOWS", "ASSEMBLER"};
  if (win64) {
    symbols.insert(symbols.end(), {"WIN64", "CPUX64", "CPU64BITS"});
  } else {
    symbols.insert(symbols.end(), {"WIN32", "CPUX86", "CPU386", "CPU32BITS"});
  }
  const double version = release.CompilerVersionNumber();
  // The limits add up: "13.0" gets neither symbol, "18.5" only the first, and "20.0" both.
  if (version >= 14) symbols.push_back("CONDITIONALEXPRESSIONS");
  if (version >= 20) symbols.push_back("UNICODE");
  return symbols;
}

}  // namespace quaystone
