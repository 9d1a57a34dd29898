#include "catalogue/dx_package.h"

#include <utility>

#include "base/text.h"
#include "installations/package_source.h"
#include "platform/paths.h"

namespace quaystone {
namespace {

TDxPackageCategory CategoryFromName(const std::string& Name) {
  if (Name.find("IBX") != std::string::npos) return dxpcIBX;
  if (Name.find("TeeChart") != std::string::npos) return dxpcTeeChart;
  if (Name.find("FireDAC") != std::string::npos) return dxpcFireDAC;
  if (Name.find("BDE") != std::string::npos) return dxpcBDE;
  return dxpcNormal;
}

bool Contains(const std::string& line, std::string_view marker) {
  return line.find(marker) != std::string::npos;
}

// Where each character of a UTF-8 text starts, so that the description
// directive is cut by characters rather than bytes.
std::vector<std::size_t> CharacterStarts(const std::string& Text) {
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if ((static_cast<unsigned char>(Text[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  return starts;
}

// The line without the 15 characters of "{$DESCRIPTION '" and the closing "'}".
std::string DescriptionFromLine(const std::string& line) {
  const std::vector<std::size_t> starts = CharacterStarts(line);
  if (starts.size() <= 17) return std::string();
  const std::size_t begin = starts[15];
  const std::size_t end = starts[starts.size() - 2];
  return line.substr(begin, end - begin);
}

}  // namespace

TDxPackage::TDxPackage(const std::string& full_file_name, const CompilerSymbols& symbols)
    : TDxPackage(full_file_name, ChangeFileExt(ExtractFileName(full_file_name), ""), true, symbols) {}

TDxPackage::TDxPackage(const std::string& full_file_name, const std::string& base_name, bool names_are_safe,
                       const CompilerSymbols& symbols)
    : full_file_name_(full_file_name),
      name_(ChangeFileExt(ExtractFileName(full_file_name), "")),
      base_name_(base_name),
      category_(CategoryFromName(name_)),
      exists_(names_are_safe && FileExists(full_file_name)) {
  if (exists_) ReadPackageInfo(symbols);
}

void TDxPackage::ReadPackageInfo(const CompilerSymbols& symbols) {
  // The IDE writes package sources in the ANSI code page or with a byte-order mark.
  const std::string text = ReadPackageSourceText(full_file_name_);
  // A line-by-line reading would take a conditional or commented entry for a
  // package that the compiler requires, or miss one that it does.
  PackageClauses clauses = ParsePackageClauses(text, symbols);
  requires_ = std::move(clauses.requires_names);
  contains_ = std::move(clauses.contains_names);
  // The directives are read line by line as the IDE writes them, up to the
  // line that opens the requires clause.
  for (const std::string& line : SplitLines(text)) {
    if (Contains(line, "{$DESCRIPTION '")) {
      description_ = DescriptionFromLine(line);
    } else if (Contains(line, "{$DESIGNONLY")) {
      usage_ = dxpuDesigntimeOnly;
    } else if (Contains(line, "{$RUNONLY")) {
      usage_ = dxpuRuntimeOnly;
    } else if (Trim(line) == "requires") {
      break;
    }
  }
}

}  // namespace quaystone
