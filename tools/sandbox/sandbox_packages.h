#pragma once

#include <string>
#include <vector>

namespace quaystone::sandbox_detail {

// One entry of the built-in catalogue.
struct CatalogueComponent {
  std::string name;
  std::vector<std::string> required_packages;
  std::vector<std::string> optional_packages;
};

// The built-in profile's components, in its order.
std::vector<CatalogueComponent> BuiltInCatalogue();

// A package named in a requires clause: a vendor package by its base name (the
// IDE suffix is added per IDE) or one of the IDE's own packages.
struct PackageRequirement {
  std::string name;
  bool vendor = false;
};

// What a vendor package source declares.
struct PackagePlan {
  std::string base_name;
  bool design = false;
  std::string description;
  std::vector<PackageRequirement> requirements;
  // The one unit that the package contains, in the component's Sources folder.
  std::string unit;
};

// The packages of each component, required then optional, in catalogue order.
//
// Run-time packages require rtl and vcl; every package but dxCore requires
// dxCore; a component's later run-time packages require its first one; the
// first run-time package of a component after ExpressLibrary requires
// cxLibrary; a few packages require what they build on in earlier components
// (cxEditors needs cxData, cxGrid needs cxEditors and cxExport, ...), and
// optional packages the components they link to (cxPageControldxBarPopupMenu
// needs dxBar, dxPScxGridLnk needs cxGrid, ...). Design-time packages require
// designide and their run-time package (the name without "dcl"), else the
// component's first package. Packages whose name names IBX, TeeChart, FireDAC
// or BDE require ibxpress, Tee, FireDAC or bdertl.
std::vector<std::vector<PackagePlan>> PlanPackages(const std::vector<CatalogueComponent>& catalogue);

// The .dpk text in the IDE's own layout (CR LF); bds adds the block that the
// RAD Studio IDEs write around the compiler directives, failing a
// {$MESSAGE FATAL} line that stops every compile of it.
std::string PackageSourceText(const PackagePlan& plan, const std::string& package_suffix, bool bds,
                              bool failing);

}  // namespace quaystone::sandbox_detail
