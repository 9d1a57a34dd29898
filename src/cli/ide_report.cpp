/*
 * Collects what the installer knows of each detected IDE and lays it out as an aligned table.
 * DescribeIDEs makes plain descriptions, numbered by their place in the detected list.
 * WriteIDEsText turns them into rows of text, measures the columns, then prints.
 */
#include "cli/ide_report.h"

#include <algorithm>
#include <array>

namespace quaystone {
namespace {

// Indexed by TDxThirdPartyComponent from dxtpcIBX to dxtpcBDE, so the order must match that enum.
constexpr std::array<const char*, 4> kLibraryNames = {"IBX", "TeeChart", "FireDAC", "BDE"};

std::string JoinedLibraries(const std::vector<std::string>& libraries) {
  std::string text;
  // The comma goes before each name but the first: IBX and BDE give "IBX,BDE", and no library
  // gives "-".
  for (const std::string& library : libraries) text += (text.empty() ? "" : ",") + library;
  return text.empty() ? "-" : text;
}

}  // namespace

std::vector<IDEDescription> DescribeIDEs(TDxInstaller& installer) {
  std::vector<IDEDescription> result;
  TDxIDEs& IDEs = installer.IDEs();
  for (int index = 0; index < IDEs.Count(); ++index) {
    TJclBorRADToolInstallation& IDE = *IDEs.Installations(index);
    IDEDescription description;
    description.index = index;
    description.name = IDE.Name();
    description.version_tag = IDE.IDEVersionNumberStr();
    description.package_suffix = TDxProfile::GetIDEVersionNumberStr(IDE);
    description.win64 = IDESupportsWin64(IDE);
    description.ide64 = IDEHas64BitIDE(IDE);
    description.cpp_builder = IDESupportsCppBuilder(IDE);
    const TDxThirdPartyComponents libraries = installer.GetThirdPartyComponents(&IDE);
    for (int library = dxtpcIBX; library <= dxtpcBDE; ++library) {
      if (libraries.Contains(static_cast<TDxThirdPartyComponent>(library))) {
        description.libraries.emplace_back(kLibraryNames[static_cast<std::size_t>(library)]);
      }
    }
    description.last_install_folder = GetIDEEnvironmentVariable(IDE, "DXVCL");
    result.push_back(std::move(description));
  }
  return result;
}

void WriteIDEsText(std::ostream& out, const std::vector<IDEDescription>& IDEs) {
  using Row = std::array<std::string, 9>;
  // The heading is an ordinary row, so it counts towards the widths and is padded like the others.
  std::vector<Row> rows = {
      {"Index", "Name", "Tag", "Suffix", "Win64", "64-bit IDE", "C++Builder", "Libraries", "Installed from"}};
  for (const IDEDescription& IDE : IDEs) {
    rows.push_back({std::to_string(IDE.index), IDE.name, IDE.version_tag, IDE.package_suffix,
                    IDE.win64 ? "yes" : "no", IDE.ide64 ? "yes" : "no", IDE.cpp_builder ? "yes" : "no",
                    JoinedLibraries(IDE.libraries),
                    IDE.last_install_folder.empty() ? "-" : IDE.last_install_folder});
  }
  std::array<std::size_t, 9> width{};
  // All rows are measured before any is written, since a late long name widens its column for the
  // earlier rows too.
  for (const Row& row : rows) {
    for (std::size_t column = 0; column < row.size(); ++column)
      width[column] = std::max(width[column], row[column].size());
  }
  for (const Row& row : rows) {
    std::string line;
    for (std::size_t column = 0; column < row.size(); ++column) {
      line += row[column];
      // Pads to the column's width plus a gap of two: "Index" makes the first column 5 wide, so
      // "0" is followed by 5 - 1 + 2 = 6 spaces. The subtraction cannot go below zero, as the
      // width is the largest size in the column. The last column gets no trailing spaces.
      if (column + 1 < row.size()) line += std::string(width[column] - row[column].size() + 2, ' ');
    }
    out << line << "\n";
  }
}

}  // namespace quaystone
