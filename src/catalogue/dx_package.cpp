#include "catalogue/dx_package.h"

#include <utility>

#include "base/text.h"
#include "installations/cached_package_source.h"
#include "platform/paths.h"

namespace quaystone {
namespace {

// The file's name without its folder and extension, in one copy.
std::string NameWithoutExtension(std::string_view full_file_name) {
  const std::size_t delimiter = full_file_name.rfind(PathDelim);
  const std::string_view name =
      delimiter == std::string_view::npos ? full_file_name : full_file_name.substr(delimiter + 1);
  return std::string(name.substr(0, name.rfind('.')));
}

TDxPackageCategory CategoryFromName(const std::string& Name) {
  if (Name.find("IBX") != std::string::npos) return dxpcIBX;
  if (Name.find("TeeChart") != std::string::npos) return dxpcTeeChart;
  if (Name.find("FireDAC") != std::string::npos) return dxpcFireDAC;
  if (Name.find("BDE") != std::string::npos) return dxpcBDE;
  return dxpcNormal;
}

}  // namespace

TDxPackage::TDxPackage(const std::string& full_file_name, const CompilerSymbols& symbols)
    : TDxPackage(full_file_name, ChangeFileExt(ExtractFileName(full_file_name), ""), true, symbols) {}

TDxPackage::TDxPackage(const std::string& full_file_name, const std::string& base_name, bool names_are_safe,
                       const CompilerSymbols& symbols)
    : TDxPackage(full_file_name, base_name, names_are_safe,
                 [shared = std::make_shared<const CompilerSymbols>(symbols)](const std::string&) {
                   return shared;
                 }) {}

TDxPackage::TDxPackage(std::string full_file_name, const std::string& base_name, bool names_are_safe,
                       SymbolsOfSource symbols)
    : full_file_name_(std::move(full_file_name)),
      name_(NameWithoutExtension(full_file_name_)),
      base_name_(base_name),
      category_(CategoryFromName(name_)) {
  if (names_are_safe) ReadPackageInfo(std::move(symbols));
}

void TDxPackage::ReadPackageInfo(SymbolsOfSource symbols) {
  // Opened without a look for it first: a missing file is a package that
  // does not exist. The IDE writes package sources in the ANSI code page or
  // with a byte-order mark.
  const std::shared_ptr<const CachedPackageSource> source = ReadCachedPackageSource(full_file_name_);
  exists_ = source != nullptr;
  if (!exists_) return;
  // Only what comes before the contains clause: a line-by-line reading would
  // take a conditional or commented entry for a package that the compiler
  // requires, or miss one that it does.
  symbols_ = std::move(symbols);
  // A source without conditional branches reads alike with any symbols:
  // finding them out would open the project file beside it for nothing.
  header_ =
      source->ReadsSymbols() ? source->Header(symbols_(full_file_name_)) : source->Header(CompilerSymbols());
  usage_ = header_->usage == PackageSourceUsage::DesigntimeOnly ? dxpuDesigntimeOnly
           : header_->usage == PackageSourceUsage::RuntimeOnly  ? dxpuRuntimeOnly
                                                                : dxpuDesigntimeAndRuntime;
}

const std::string& TDxPackage::Description() const {
  static const std::string none;
  return header_ ? header_->description : none;
}

const std::vector<std::string>& TDxPackage::Requires() const {
  static const std::vector<std::string> none;
  return header_ ? header_->requires_clause : none;
}

const std::vector<std::string>& TDxPackage::ContainedUnits() const {
  if (!contains_ && exists_) {
    const std::shared_ptr<const CachedPackageSource> source = ReadCachedPackageSource(full_file_name_);
    contains_ = source ? source->ContainedUnits(*symbols_(full_file_name_)) : std::vector<std::string>();
  }
  if (!contains_) contains_.emplace();
  return *contains_;
}

}  // namespace quaystone
