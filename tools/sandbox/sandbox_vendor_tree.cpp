/*
 * Writes a made-up vendor source tree for the catalogue's components: Pascal units, forms,
 * resources and one package source per package and IDE. WriteVendorTree pairs each component with
 * its package plans and leaves the files to WriteComponent, which builds their contents with the
 * small text functions above it. CheckVendorTreeOptions tests the names in the options against the
 * same catalogue but writes nothing; WriteVendorTree does not repeat that test, so a misspelled
 * name would simply have no effect there. Both the test and the writing match failing packages
 * through NamesPackage, so they agree on what a name means.
 */
#include "sandbox/sandbox_vendor_tree.h"

#include <algorithm>

#include "base/error.h"
#include "base/text.h"
#include "sandbox/sandbox_files.h"
#include "sandbox/sandbox_packages.h"

namespace quaystone::sandbox_detail {
namespace {

constexpr const char* kBuildNumberUnit = "dxCore";

// The unit names a resource file of its own name, which WriteComponent writes next to it. Only the
// unit kBuildNumberUnit gets the constant: a build number of 5 gives "dxBuildNumber: Cardinal =
// 5;".
std::string RuntimeUnitText(const std::string& unit, std::uint32_t build_number) {
  std::string text = "unit " + unit + ";\r\n\r\ninterface\r\n\r\n";
  if (unit == kBuildNumberUnit) {
    text += "const\r\n  dxBuildNumber: Cardinal = " + std::to_string(build_number) + ";\r\n\r\n";
  }
  text += "implementation\r\n\r\n{$R " + unit + ".res}\r\n\r\nend.\r\n";
  return text;
}

// A design-time unit registers the components and brings an editor form.
std::string DesignUnitText(const std::string& unit) {
  // FormText builds the same class name for the .dfm, and the two must stay equal, because a
  // Delphi form file names the class that its unit declares.
  const std::string form = "T" + unit + "Editor";
  return CrLfLines({"unit " + unit + ";",
                    "",
                    "interface",
                    "",
                    "uses",
                    "  Classes, Forms;",
                    "",
                    "type",
                    "  " + form + " = class(TForm)",
                    "  end;",
                    "",
                    "procedure Register;",
                    "",
                    "implementation",
                    "",
                    "{$R *.dfm}",
                    "",
                    "procedure Register;",
                    "begin",
                    "end;",
                    "",
                    "end."});
}

// The text form of a .dfm: the object's name is the unit name with "Editor", its class the same
// with a "T" in front.
std::string FormText(const std::string& unit, const std::string& caption) {
  return CrLfLines({"object " + unit + "Editor: T" + unit + "Editor", "  Caption = '" + caption + "'",
                    "  ClientHeight = 240", "  ClientWidth = 320", "end"});
}

std::string ResourceText(const std::string& name) { return "sandbox resource " + name + "\r\n"; }

// A failing package named by its base name fails in every IDE, one named by
// its package name in the IDE of that suffix.
bool NamesPackage(const std::string& name, const std::string& base_name, const IdeLayout& layout) {
  // With the suffix RS25, both "cxGrid" and "cxGridRS25" name the package cxGrid, in any letter
  // case; "cxGridRS16" does not.
  return SameText(name, base_name) || SameText(name, base_name + layout.package_suffix);
}

bool IsFailing(const SandboxOptions& options, const std::string& base_name, const IdeLayout& layout) {
  return std::any_of(options.failing_packages.begin(), options.failing_packages.end(),
                     [&](const std::string& name) { return NamesPackage(name, base_name, layout); });
}

// A full package name is found only if one of the sandbox's IDEs has its suffix, so "cxGridRS25"
// is unknown in a sandbox without that IDE, even though the catalogue has cxGrid.
bool CatalogueHasPackage(const std::vector<CatalogueComponent>& catalogue,
                         const std::vector<IdeLayout>& layouts, const std::string& name) {
  for (const CatalogueComponent& component : catalogue) {
    // Goes through pointers so that one loop serves both lists without copying them.
    for (const auto* packages : {&component.required_packages, &component.optional_packages}) {
      for (const std::string& base_name : *packages) {
        for (const IdeLayout& layout : layouts) {
          if (NamesPackage(name, base_name, layout)) return true;
        }
      }
    }
  }
  return false;
}

// Units are shared by all IDEs and written once per plan, while package files are written per plan
// and IDE: 2 plans and 3 IDEs give 2 units, 6 .dpk files and 6 package resources.
void WriteComponent(const std::string& folder, const CatalogueComponent& component,
                    const std::vector<PackagePlan>& plans, const std::vector<IdeLayout>& layouts,
                    const SandboxOptions& options) {
  const std::string component_folder = JoinPath({folder, component.name});
  const std::string sources = JoinPath({component_folder, "Sources"});
  const std::string packages = JoinPath({component_folder, "Packages"});
  CreateSandboxFolder(sources);
  for (const PackagePlan& plan : plans) {
    const std::string unit_file = JoinPath({sources, plan.unit});
    // The companion file has to fit the {$R} line in the unit's text: a form for design-time
    // units, a .res for the others.
    if (plan.design) {
      WriteSandboxFile(unit_file + ".pas", DesignUnitText(plan.unit));
      WriteSandboxFile(unit_file + ".dfm", FormText(plan.unit, component.name));
    } else {
      WriteSandboxFile(unit_file + ".pas", RuntimeUnitText(plan.unit, options.build_number));
      WriteSandboxFile(unit_file + ".res", ResourceText(plan.unit));
    }
    for (const IdeLayout& layout : layouts) {
      const std::string package = JoinPath({packages, plan.base_name + layout.package_suffix});
      // Failure is decided per IDE, so the same package can fail in one and compile in the next.
      WriteSandboxFile(package + ".dpk", PackageSourceText(plan, layout.package_suffix, layout.bds,
                                                           IsFailing(options, plan.base_name, layout)));
      WriteSandboxFile(package + ".res", ResourceText(plan.base_name + layout.package_suffix));
    }
  }
}

}  // namespace

void CheckVendorTreeOptions(const std::vector<IdeLayout>& layouts, const SandboxOptions& options) {
  const std::vector<CatalogueComponent> catalogue = BuiltInCatalogue();
  for (const std::string& name : options.omitted_components) {
    // Component names are compared exactly, letter case included, as WriteVendorTree does when it
    // leaves them out; package names ignore case.
    const bool known =
        std::any_of(catalogue.begin(), catalogue.end(),
                    [&](const CatalogueComponent& component) { return component.name == name; });
    if (!known) throw Error("The catalogue has no component \"" + name + "\" to leave out");
  }
  for (const std::string& name : options.failing_packages) {
    // Searches the whole catalogue, so a package of a component that is left out still counts as
    // known.
    const bool known = CatalogueHasPackage(catalogue, layouts, name);
    if (!known) {
      throw Error("The catalogue has no package \"" + name +
                  "\" to make fail: name a package base name (cxGrid) or a package name with the "
                  "suffix of an IDE of the sandbox (cxGridRS25)");
    }
  }
}

void WriteVendorTree(const std::string& folder, const std::vector<IdeLayout>& layouts,
                     const SandboxOptions& options) {
  const std::vector<CatalogueComponent> catalogue = BuiltInCatalogue();
  // The plans are matched to the components by position, so they are made for the full catalogue
  // and omitted components are skipped only in the loop. Filtering the catalogue after this call
  // would pair components with the wrong plans.
  const std::vector<std::vector<PackagePlan>> plans = PlanPackages(catalogue);
  const std::vector<std::string>& omitted = options.omitted_components;
  CreateSandboxFolder(folder);
  for (std::size_t index = 0; index < catalogue.size(); ++index) {
    if (std::find(omitted.begin(), omitted.end(), catalogue[index].name) != omitted.end()) continue;
    WriteComponent(folder, catalogue[index], plans[index], layouts, options);
  }
}

}  // namespace quaystone::sandbox_detail
