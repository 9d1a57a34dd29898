#include "catalogue/dx_package.h"

#include "base/encoding.h"
#include "base/text.h"
#include "platform/file_io.h"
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

bool Contains(const std::string& Line, std::string_view Marker) {
  return Line.find(Marker) != std::string::npos;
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
std::string DescriptionFromLine(const std::string& Line) {
  const std::vector<std::size_t> starts = CharacterStarts(Line);
  if (starts.size() <= 17) return std::string();
  const std::size_t begin = starts[15];
  const std::size_t end = starts[starts.size() - 2];
  return Line.substr(begin, end - begin);
}

}  // namespace

TDxPackage::TDxPackage(const std::string& FullFileName)
    : TDxPackage(FullFileName, ChangeFileExt(ExtractFileName(FullFileName), ""), true) {}

TDxPackage::TDxPackage(const std::string& FullFileName, const std::string& BaseName, bool NamesAreSafe)
    : full_file_name_(FullFileName),
      name_(ChangeFileExt(ExtractFileName(FullFileName), "")),
      base_name_(BaseName),
      category_(CategoryFromName(name_)),
      exists_(NamesAreSafe && FileExists(FullFileName)) {
  if (exists_) ReadPackageInfo();
}

void TDxPackage::ReadPackageInfo() {
  // The IDE writes package sources in the ANSI code page or with a byte-order mark.
  const std::string text = DecodeText(ReadFileBytes(full_file_name_), UnmarkedText::Windows1252);
  bool in_requires = false;
  for (const std::string& line : SplitLines(text)) {
    if (!in_requires) {
      if (Contains(line, "{$DESCRIPTION '")) {
        description_ = DescriptionFromLine(line);
      } else if (Contains(line, "{$DESIGNONLY")) {
        usage_ = dxpuDesigntimeOnly;
      } else if (Contains(line, "{$RUNONLY")) {
        usage_ = dxpuRuntimeOnly;
      } else if (Trim(line) == "requires") {
        in_requires = true;
      }
      continue;
    }
    // The IDE writes one required package a line: a comma after each but the last, a semicolon after that.
    if (Contains(line, ",")) {
      requires_.push_back(Trim(ReplaceFirst(line, ",", "")));
    } else {
      requires_.push_back(Trim(ReplaceFirst(line, ";", "")));
      break;
    }
  }
}

}  // namespace quaystone
