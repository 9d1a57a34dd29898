/*
 * Reads the built-in component catalogue, works out what each package in it must require, and
 * writes the Delphi source text of a single package. BuiltInCatalogue supplies components in
 * profile order, and PlanPackages depends on that order, because one rule applies only to
 * components after ExpressLibrary. The plans hold base names without an IDE suffix, so one set of
 * plans serves several IDEs; PackageSourceText adds the suffix at the end. All requirements pass
 * through Require, which keeps each list free of duplicates and of a package requiring itself.
 */
#include "sandbox/sandbox_packages.h"

#include <algorithm>
#include <map>
#include <string_view>

#include "base/encoding.h"
#include "base/error.h"
#include "base/text.h"
#include "catalogue/comma_text.h"
#include "platform/resources.h"
#include "util/ini_file.h"

namespace quaystone::sandbox_detail {
namespace {

constexpr std::string_view kDesignPrefix = "dcl";
constexpr std::string_view kCorePackage = "dxCore";
// Compared exactly, capitals included, with the trimmed section name of the profile.
constexpr std::string_view kLibraryComponent = "ExpressLibrary";
constexpr std::string_view kLibraryPackage = "cxLibrary";

// What some packages build on beyond the general rules; each names packages
// that are built before it.
const std::map<std::string, std::vector<std::string>, std::less<>>& ExtraRequirements() {
  // PlanPackages looks here only for run-time packages, so an entry under a "dcl" name would have
  // no effect.
  static const std::map<std::string, std::vector<std::string>, std::less<>> extra = {
      {"cxLibrary", {"dxGDIPlus", "dxTheme"}},
      {"cxEditors", {"cxData"}},
      {"cxGrid", {"cxEditors", "cxExport"}},
      {"cxPivotGrid", {"cxEditors", "cxExport"}},
      {"cxTreeList", {"cxEditors"}},
      {"cxBarEditItem", {"cxEditors"}},
      {"cxScheduler", {"cxEditors"}},
      {"cxVerticalGrid", {"cxEditors"}},
      {"dxPScxCommon", {"cxEditors"}},
      // Optional packages, built after every required one.
      {"cxPageControldxBarPopupMenu", {"dxBar"}},
      {"cxTreeListdxBarPopupMenu", {"dxBar"}},
      {"dxSkinscxPCPainter", {"cxPageControl"}},
      {"dxSkinscxSchedulerPainter", {"cxScheduler"}},
      {"dxSkinsdxBarPainter", {"dxBar"}},
      {"dxSkinsdxBarSkinnedCustomizationForm", {"dxBar"}},
      {"dxSkinsdxDLPainter", {"dxDocking"}},
      {"dxSkinsdxNavBarPainter", {"dxNavBar"}},
      {"dxSkinsdxRibbonPainter", {"dxRibbon"}},
      {"dxPSdxLCLnk", {"dxLayoutControl"}},
      {"dxPScxGridLnk", {"cxGrid"}},
      {"dxPScxPivotGridLnk", {"cxPivotGrid"}},
      {"dxPScxSchedulerLnk", {"cxScheduler"}},
      {"dxPScxTLLnk", {"cxTreeList"}},
      {"dxPScxVGridLnk", {"cxVerticalGrid"}},
      {"dxPSdxOCLnk", {"dxOrgC"}},
      {"dxPSdxDBOCLnk", {"dxDBOr"}},
      {"dxPSdxDBTVLnk", {"dxdbtr"}},
      {"dxPSdxFCLnk", {"dxFlowChart"}},
      {"dxPSdxSpreadSheetLnk", {"dxSpreadSheet"}},
      {"dxPSdxGaugeControlLnk", {"dxGaugeControl"}},
      {"dxPSRichEditControlLnk", {"dxRichEditControl"}},
      {"dxPSdxPDFViewerLnk", {"dxPDFViewer"}},
      {"dxPSdxMapControlLnk", {"dxMapControl"}},
  };
  return extra;
}

// The run-time package of an optional library that a package needs, judged
// from its name as the installer judges it.
std::string LibraryPackage(std::string_view base_name) {
  // The tests are case-sensitive and the first match wins: a name with both "IBX" and "BDE" yields
  // ibxpress alone. No match yields an empty name, which Require ignores.
  if (base_name.find("IBX") != std::string_view::npos) return "ibxpress";
  if (base_name.find("TeeChart") != std::string_view::npos) return "Tee";
  if (base_name.find("FireDAC") != std::string_view::npos) return "FireDAC";
  if (base_name.find("BDE") != std::string_view::npos) return "bdertl";
  return {};
}

bool IsDesignPackage(std::string_view base_name) { return base_name.starts_with(kDesignPrefix); }

// Adds a requirement at the end of the list unless the name is empty, is the vendor package itself
// or is already there. Callers lean on this: PlanPackages asks for dxCore on every package, and
// for dxCore itself the request is dropped.
void Require(PackagePlan& plan, std::string_view name, bool vendor) {
  if (name.empty() || (vendor && name == plan.base_name)) return;
  // Only names are compared, so the first entry's vendor flag stands if the same name comes again.
  const bool present = std::any_of(plan.requirements.begin(), plan.requirements.end(),
                                   [&](const PackageRequirement& r) { return r.name == name; });
  if (!present) plan.requirements.push_back({std::string(name), vendor});
}

// Pascal's quoting inside '...'.
std::string QuotedPascal(std::string_view text) {
  std::string quoted;
  for (char c : text) {
    // Doubles each apostrophe, so "it's" becomes "it''s". The caller adds the enclosing quotes.
    quoted += c;
    if (c == '\'') quoted += '\'';
  }
  return quoted;
}

}  // namespace

std::vector<CatalogueComponent> BuiltInCatalogue() {
  const auto resource = FindResource("Profile", "ini");
  if (!resource) throw Error("The built-in profile (resource \"Profile\" of type \"ini\") is missing");
  const IniFile ini = IniFile::Parse(DecodeText(*resource, UnmarkedText::Windows1252));
  std::vector<CatalogueComponent> catalogue;
  for (const std::string& section : ini.SectionNames()) {
    CatalogueComponent component;
    // Trimmed because PlanPackages looks for the ExpressLibrary component by exact comparison.
    component.name = Trim(section);
    CommaTextToList(ini.ReadString(section, "RequiredPackages", ""), component.required_packages);
    CommaTextToList(ini.ReadString(section, "OptionalPackages", ""), component.optional_packages);
    catalogue.push_back(std::move(component));
  }
  return catalogue;
}

std::vector<std::vector<PackagePlan>> PlanPackages(const std::vector<CatalogueComponent>& catalogue) {
  std::vector<std::vector<PackagePlan>> plans;
  // Turns true once ExpressLibrary has been planned and stays so for the remaining components.
  bool after_library = false;
  for (const CatalogueComponent& component : catalogue) {
    std::vector<std::string> packages = component.required_packages;
    packages.insert(packages.end(), component.optional_packages.begin(), component.optional_packages.end());
    // Picks the package that the others of the component build on: the first without the "dcl"
    // prefix, else simply the first. The packages dclA, B and C give B; dclA and dclB give dclA.
    const auto first_runtime = std::find_if(packages.begin(), packages.end(),
                                            [](const std::string& name) { return !IsDesignPackage(name); });
    const std::string first = first_runtime != packages.end() ? *first_runtime
                              : packages.empty()              ? std::string()
                                                              : packages.front();
    std::vector<PackagePlan> component_plans;
    for (const std::string& base_name : packages) {
      PackagePlan plan;
      plan.base_name = base_name;
      plan.design = IsDesignPackage(base_name);
      plan.description =
          component.name + ": " + base_name + (plan.design ? " design-time" : " run-time") + " package";
      // The order of these calls is the order of names in the requires clause, so the IDE's own
      // packages come before the vendor's.
      Require(plan, "rtl", false);
      Require(plan, "vcl", false);
      if (plan.design) {
        Require(plan, "designide", false);
        Require(plan, kCorePackage, true);
        // For dclcxGrid this gives cxGrid, and the unit is named cxGridReg. If the component has
        // no package cxGrid, its first package is required in its place.
        const std::string runtime = base_name.substr(kDesignPrefix.size());
        const bool has_runtime = std::find(packages.begin(), packages.end(), runtime) != packages.end();
        // In a component with design-time packages only, the first one would name itself here, and
        // Require drops that.
        Require(plan, has_runtime ? runtime : first, true);
        plan.unit = runtime + "Reg";
      } else {
        Require(plan, kCorePackage, true);
        // Later packages reach cxLibrary through the component's first package, so only that one
        // names it directly.
        if (base_name != first) {
          Require(plan, first, true);
        } else if (after_library) {
          Require(plan, kLibraryPackage, true);
        }
        const auto extra = ExtraRequirements().find(base_name);
        if (extra != ExtraRequirements().end()) {
          // These names may repeat a requirement added above, which Require then skips.
          for (const std::string& name : extra->second) Require(plan, name, true);
        }
        plan.unit = base_name;
      }
      // Applies to design-time and run-time packages alike, and comes last so that the library's
      // package ends the list.
      Require(plan, LibraryPackage(base_name), false);
      component_plans.push_back(std::move(plan));
    }
    plans.push_back(std::move(component_plans));
    // Set after the component's own plans are made, so the cxLibrary rule starts with the next
    // component and not with ExpressLibrary itself.
    if (component.name == kLibraryComponent) after_library = true;
  }
  return plans;
}

// Builds the text from top to bottom with CR LF line ends. The base name and suffix form the
// package name: cxGrid with "RS25" gives "package cxGridRS25;".
std::string PackageSourceText(const PackagePlan& plan, const std::string& package_suffix, bool bds,
                              bool failing) {
  std::string text = "package " + plan.base_name + package_suffix + ";\r\n\r\n{$R *.res}\r\n";
  // Stands outside the IMPLICITBUILDING block, so it takes effect whether or not that symbol is
  // defined.
  if (failing) {
    text += "{$MESSAGE FATAL 'quaystone-sandbox --fail: this package is set to fail to compile'}\r\n";
  }
  // Opens the conditional block that the second test of bds closes after the directives; the two
  // must stay in step or the source has an unbalanced $IFDEF.
  if (bds) text += "{$IFDEF IMPLICITBUILDING This IFDEF should not be used by users}\r\n";
  for (const char* directive :
       {"{$ALIGN 8}",           "{$ASSERTIONS ON}",      "{$BOOLEVAL OFF}",       "{$DEBUGINFO OFF}",
        "{$EXTENDEDSYNTAX ON}", "{$IMPORTEDDATA ON}",    "{$IOCHECKS ON}",        "{$LOCALSYMBOLS OFF}",
        "{$LONGSTRINGS ON}",    "{$OPENSTRINGS ON}",     "{$OPTIMIZATION ON}",    "{$OVERFLOWCHECKS OFF}",
        "{$RANGECHECKS OFF}",   "{$REFERENCEINFO OFF}",  "{$SAFEDIVIDE OFF}",     "{$STACKFRAMES OFF}",
        "{$TYPEDADDRESS OFF}",  "{$VARSTRINGCHECKS ON}", "{$WRITEABLECONST OFF}", "{$MINENUMSIZE 1}",
        "{$IMAGEBASE $400000}"}) {
    text += directive;
    text += "\r\n";
  }
  if (bds) text += "{$DEFINE RELEASE}\r\n{$ENDIF IMPLICITBUILDING}\r\n";
  text += "{$DESCRIPTION '" + QuotedPascal(plan.description) + "'}\r\n";
  text += plan.design ? "{$DESIGNONLY}\r\n" : "{$RUNONLY}\r\n";
  text += "{$IMPLICITBUILD OFF}\r\n\r\nrequires\r\n";
  // The last entry ends the clause with a semicolon, the others with a comma. With "RS25", dxCore
  // is written as dxCoreRS25, while rtl keeps its plain name. Plans from PlanPackages have at
  // least rtl and vcl, so the list is not empty.
  for (std::size_t index = 0; index < plan.requirements.size(); ++index) {
    const PackageRequirement& requirement = plan.requirements[index];
    text += "  " + requirement.name + (requirement.vendor ? package_suffix : "") +
            (index + 1 < plan.requirements.size() ? ",\r\n" : ";\r\n");
  }
  text += "\r\ncontains\r\n  " + plan.unit + ";\r\n\r\nend.\r\n";
  return text;
}

}  // namespace quaystone::sandbox_detail
