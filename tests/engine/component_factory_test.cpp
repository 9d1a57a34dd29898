/*
 * Checks how the component list of an IDE is built from a profile, the component folders on disk
 * and the requires clauses of the package sources. The small fixtures write a profile and only the
 * folders and packages a test needs, then build the list and look at states and links by name. The
 * sandbox fixture does the same with a whole built-in vendor tree, where general rules about the
 * links are checked instead of single ones. The profile and the vendor folder have to be in place
 * before the list is asked for, since both decide what it holds.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "base/error.h"
#include "engine/installer_machine.h"

namespace quaystone {
namespace {

using testing::InstallerMachine;
using testing::OneRadStudio;

// A package source as the IDE writes it, requiring the named packages.
std::string PackageText(const std::string& name, const std::vector<std::string>& required) {
  std::string text =
      "package " + name + ";\r\n\r\n{$R *.res}\r\n{$DESCRIPTION '" + name + "'}\r\n{$RUNONLY}\r\n";
  if (!required.empty()) {
    // The clause is left out when nothing is required, because an empty requires clause is not
    // valid Delphi source.
    text += "\r\nrequires\r\n";
    for (std::size_t index = 0; index < required.size(); ++index) {
      // Commas part the names and a semicolon ends the clause: rtl and aRS25 give "rtl," on one
      // line and "aRS25;" on the next.
      text += "  " + required[index] + (index + 1 < required.size() ? ",\r\n" : ";\r\n");
    }
  }
  return text + "\r\ncontains\r\n  " + name + "Unit;\r\n\r\nend.\r\n";
}

using Names = std::vector<std::string>;

Names NamesOf(const std::vector<TDxComponent*>& components) {
  Names names;
  for (const TDxComponent* component : components) names.push_back(component->Profile().ComponentName());
  return names;
}

// A small vendor folder of its own below the machine, with a custom profile.
class ComponentFactory : public ::testing::Test {
 protected:
  explicit ComponentFactory(SandboxOptions options = OneRadStudio(false)) : machine(std::move(options)) {
    // The folder starts out empty, so each component a test does not write is absent from disk.
    vendor = machine.dir / "vendor";
    std::filesystem::create_directories(vendor);
  }

  // The package name is the full one with its IDE suffix, such as aRS25, whereas the profiles name
  // the same package a.
  std::string PackageFile(const std::string& component, const std::string& package) const {
    return vendor + PathDelim + component + PathDelim + "Packages" + PathDelim + package + ".dpk";
  }
  void WritePackage(const std::string& component, const std::string& package,
                    const std::vector<std::string>& required = {}) const {
    testing::WriteFile(PackageFile(component, package), PackageText(package, required));
  }
  // Makes a component folder that exists but has no Packages folder, which tells an unsupported
  // component from one that is not found.
  void MakeComponentFolder(const std::string& component) const {
    std::filesystem::create_directories(vendor + PathDelim + component + PathDelim + "Sources");
  }
  // Packages must be written before this call, because the states and links are worked out from
  // the files while the list is built. The result is the list of the first IDE.
  ComponentList& Build(const std::string& profile) {
    machine.WriteProfile(profile);
    machine.Installer().SetInstallFileDir(vendor);
    return *machine.Installer().GetComponents(machine.IDE(0));
  }
  TDxComponent& C(const std::string& name) { return machine.Component(machine.IDE(0), name); }
  // Looks for the exact full name, case included. A name that is not there throws, so a misspelt
  // test fails instead of reading through an invalid reference.
  TDxPackage& P(const std::string& component, const std::string& package) {
    for (auto& candidate : C(component).Packages()) {
      if (candidate->Name() == package) return *candidate;
    }
    throw std::runtime_error("no package " + package);
  }

  InstallerMachine machine;
  std::string vendor;
};

// Everything the list holds, links as component names.
std::string Snapshot(const ComponentList& list) {
  // Links are written as names and states as numbers, so lists from two separate builds can be
  // compared although their component objects need not be the same.
  std::string text;
  auto names = [](const std::vector<TDxComponent*>& links) {
    std::string joined;
    for (const TDxComponent* link : links) joined += link->Profile().ComponentName() + ",";
    return joined;
  };
  for (const auto& component : list) {
    text += component->Profile().ComponentName() + " state " + std::to_string(component->State()) +
            " parents " + names(component->ParentComponents()) + " subs " +
            names(component->SubComponents()) + "\n";
    for (const auto& package : component->Packages()) {
      text += "  " + package->Name() + (package->Required() ? " required" : " optional") +
              (package->Exists() ? " exists" : "") + " dependents " + names(package->DependentComponents()) +
              "\n";
    }
  }
  return text;
}

TEST_F(ComponentFactory, WithoutComponentFoldersEverythingIsNotFoundAndUnlinked) {
  machine.Installer().SetInstallFileDir(vendor);
  const TDxProfile& profile = machine.Installer().Profile();
  const ComponentList& list = *machine.Installer().GetComponents(machine.IDE(0));
  ASSERT_EQ(list.size(), profile.Components().size());
  for (std::size_t index = 0; index < list.size(); ++index) {
    const TDxComponent& component = *list[index];
    const TDxComponentProfile& entry = *profile.Components()[index];
    SCOPED_TRACE(entry.ComponentName());
    // Addresses are compared: the component must refer to the profile's own entry, not to a copy
    // of it.
    EXPECT_EQ(&component.Profile(), &entry);
    EXPECT_EQ(component.State(), dxcsNotFound);
    EXPECT_TRUE(component.ParentComponents().empty());
    EXPECT_TRUE(component.SubComponents().empty());
    // Required packages, then optional ones; outdated packages are no packages.
    Names expected = entry.RequiredPackages();
    expected.insert(expected.end(), entry.OptionalPackages().begin(), entry.OptionalPackages().end());
    ASSERT_EQ(component.Packages().size(), expected.size());
    for (std::size_t p = 0; p < expected.size(); ++p) {
      const TDxPackage& package = *component.Packages()[p];
      EXPECT_EQ(package.Name(), expected[p] + "RS25");
      // The required packages come first, so an index below their count marks a required one. With
      // two required and one optional package, indexes 0 and 1 are required and 2 is not.
      EXPECT_EQ(package.Required(), p < entry.RequiredPackages().size()) << package.Name();
      EXPECT_FALSE(package.Exists());
      EXPECT_TRUE(package.DependentComponents().empty());
    }
  }
  EXPECT_EQ(machine.Installer().GetInstallComponentCount(machine.IDE(0)), 0);
}

class ComponentFactoryTwoIdes : public ComponentFactory {
 protected:
  ComponentFactoryTwoIdes()
      : ComponentFactory([] {
          // The base class needs the options before this constructor's body runs, so a lambda
          // called on the spot builds them.
          SandboxOptions options;
          options.ides = {SandboxIde{SandboxIde::Delphi7, false, false, {}},
                          SandboxIde{SandboxIde::RadStudio102, false, false, {}}};
          options.vendor_tree = false;
          return options;
        }()) {}
};

// A component whose folder exists but which has no package file for the IDE is not supported
// there; without the folder it is not found. Delphi Only has just aD7, so it is installable for
// Delphi 7 and unsupported for RAD Studio.
TEST_F(ComponentFactoryTwoIdes, NotSupportedIsDecidedPerIde) {
  WritePackage("Delphi Only", "aD7");
  MakeComponentFolder("No Packages Folder");
  MakeComponentFolder("No Packages");
  WritePackage("Both", "bD7");
  WritePackage("Both", "bRS25");
  Build(
      "[Delphi Only]\r\nRequiredPackages = a\r\n"
      "[No Packages Folder]\r\nRequiredPackages = n\r\n"
      "[No Packages]\r\nIsBase = 1\r\n"
      "[Absent Without Packages]\r\n"
      "[Both]\r\nRequiredPackages = b\r\n");
  auto* delphi7 = machine.IDE(0);
  auto* rad_studio = machine.IDE(1);
  // The files above are named by hand, so the suffix is confirmed first; with another suffix the
  // states below would be wrong for an unrelated reason.
  ASSERT_EQ(TDxProfile::GetPackageName("a", *delphi7), "aD7");
  struct Expected {
    const char* component;
    TDxComponentState delphi7;
    TDxComponentState rad_studio;
  };
  const Expected cases[] = {{"Delphi Only", dxcsInstall, dxcsNotSupported},
                            {"No Packages Folder", dxcsNotSupported, dxcsNotSupported},
                            {"No Packages", dxcsNotSupported, dxcsNotSupported},
                            {"Absent Without Packages", dxcsNotFound, dxcsNotFound},
                            {"Both", dxcsInstall, dxcsInstall}};
  for (const Expected& expected : cases) {
    EXPECT_EQ(machine.Component(delphi7, expected.component).State(), expected.delphi7) << expected.component;
    EXPECT_EQ(machine.Component(rad_studio, expected.component).State(), expected.rad_studio)
        << expected.component;
  }
  EXPECT_TRUE(machine.Component(rad_studio, "No Packages").Packages().empty());
}

TEST_F(ComponentFactory, MissingComesOnlyFromEarlierComponentsAndCarriesForward) {
  // A is not found; B needs A; C needs B only; D needs nothing of ours; E needs
  // only Z, which stands after it and is not found.
  for (const auto& [component, package, required] :
       std::vector<std::tuple<std::string, std::string, Names>>{{"B", "bRS25", {"rtl", "aRS25"}},
                                                                {"C", "cRS25", {"rtl", "bRS25"}},
                                                                {"D", "dRS25", {"rtl", "vcl"}},
                                                                {"E", "eRS25", {"zRS25"}}}) {
    WritePackage(component, package, required);
  }
  // The order of the sections matters. A stands before B and B before C, so the missing state
  // passes from A to B and on to C. Z stands after E, so its absence leaves E installable.
  Build(
      "[A]\r\nRequiredPackages = a\r\n[B]\r\nRequiredPackages = b\r\n[C]\r\nRequiredPackages = c\r\n"
      "[D]\r\nRequiredPackages = d\r\n[E]\r\nRequiredPackages = e\r\n[Z]\r\nRequiredPackages = z\r\n");
  EXPECT_EQ(C("A").State(), dxcsNotFound);
  EXPECT_EQ(C("B").State(), dxcsMissing);
  EXPECT_EQ(C("C").State(), dxcsMissing);
  EXPECT_EQ(C("D").State(), dxcsInstall);
  EXPECT_EQ(C("E").State(), dxcsInstall);
  EXPECT_EQ(C("Z").State(), dxcsNotFound);
  // A package whose file is absent is still linked by its name.
  EXPECT_EQ(NamesOf(C("E").ParentComponents()), Names{"Z"});
  EXPECT_EQ(NamesOf(C("Z").SubComponents()), Names{"E"});
  EXPECT_EQ(NamesOf(C("C").ParentComponents()), Names{"B"});
  EXPECT_EQ(NamesOf(C("A").SubComponents()), Names{"B"});
}

TEST_F(ComponentFactory, LinksFollowTheRequiresClauses) {
  WritePackage("A", "a1RS25", {"rtl"});
  WritePackage("A", "a2RS25", {"a1RS25"});  // within the component: no link
  // Both names mean packages of A, written in a different case from the files, so this one package
  // tests the case rule and the single link together.
  WritePackage("B", "bRS25", {"rtl", "A1RS25", "a2rs25"});
  WritePackage("B", "b2RS25", {"a1RS25"});
  // The only optional package of B, and the only one that names C, so a link from B to C can come
  // from nowhere else.
  WritePackage("B", "bxRS25", {"cRS25"});
  WritePackage("C", "cRS25", {"rtl"});
  WritePackage("D", "d1RS25", {"cRS25"});
  WritePackage("D", "d2RS25", {"a2RS25"});
  // One package names C before A, yet the parents come out as A, C, because within a package the
  // list order counts. D names them in two packages, so there the package order gives C, A.
  WritePackage("E", "eRS25", {"cRS25", "a1RS25"});
  Build(
      "[A]\r\nRequiredPackages = a1, a2\r\n"
      "[B]\r\nRequiredPackages = b, b2\r\nOptionalPackages = bx\r\n"
      "[C]\r\nRequiredPackages = c\r\n"
      "[D]\r\nRequiredPackages = d1, d2\r\n"
      "[E]\r\nRequiredPackages = e\r\n");
  EXPECT_TRUE(C("A").ParentComponents().empty());
  EXPECT_TRUE(P("A", "a2RS25").DependentComponents().empty());
  // Two packages of A named by one package: A once; names ignore case.
  EXPECT_EQ(NamesOf(P("B", "bRS25").DependentComponents()), Names{"A"});
  EXPECT_EQ(NamesOf(P("B", "b2RS25").DependentComponents()), Names{"A"});
  // An optional package makes a dependent component, not a parent.
  EXPECT_EQ(NamesOf(P("B", "bxRS25").DependentComponents()), Names{"C"});
  EXPECT_EQ(NamesOf(C("B").ParentComponents()), Names{"A"});
  // Parents in the order found: by package, then by list order.
  EXPECT_EQ(NamesOf(C("D").ParentComponents()), (Names{"C", "A"}));
  EXPECT_EQ(NamesOf(C("E").ParentComponents()), (Names{"A", "C"}));
  EXPECT_EQ(NamesOf(C("A").SubComponents()), (Names{"B", "D", "E"}));
  // B is not among these, since only its optional package needs C; sub components mirror parents
  // and not the dependents of packages.
  EXPECT_EQ(NamesOf(C("C").SubComponents()), (Names{"D", "E"}));
  for (const char* name : {"A", "B", "C", "D", "E"}) EXPECT_EQ(C(name).State(), dxcsInstall) << name;
}

// Links within the built-in tree of a sandbox: no duplicates, no links to
// itself, parents and subs mirror each other.
void ExpectConsistentLinks(const ComponentList& list) {
  // A set drops repeated pointers, so a smaller set than the list means that a link occurs twice.
  auto unique = [](const std::vector<TDxComponent*>& links) {
    return std::set<TDxComponent*>(links.begin(), links.end()).size() == links.size();
  };
  auto contains = [](const std::vector<TDxComponent*>& links, const TDxComponent* item) {
    return std::find(links.begin(), links.end(), item) != links.end();
  };
  for (const auto& component : list) {
    const std::string& name = component->Profile().ComponentName();
    EXPECT_TRUE(unique(component->ParentComponents())) << name;
    EXPECT_TRUE(unique(component->SubComponents())) << name;
    EXPECT_FALSE(contains(component->ParentComponents(), component.get())) << name;
    // Each link is followed from both ends, here and in the loop below, so one recorded on a
    // single side fails whichever side it is.
    for (const TDxComponent* parent : component->ParentComponents()) {
      EXPECT_TRUE(contains(parent->SubComponents(), component.get())) << name;
    }
    for (const TDxComponent* sub : component->SubComponents()) {
      EXPECT_TRUE(contains(sub->ParentComponents(), component.get())) << name;
    }
    // Dependent components have no list pointing back at the package, so only repeats and links to
    // its own component are checked.
    for (const auto& package : component->Packages()) {
      EXPECT_TRUE(unique(package->DependentComponents())) << package->Name();
      EXPECT_FALSE(contains(package->DependentComponents(), component.get())) << package->Name();
    }
  }
}

class ComponentFactoryOnSandbox : public ::testing::Test {
 protected:
  // The machine is passed in because each test picks its own sandbox options; the vendor folder is
  // the one that sandbox made.
  ComponentList& Build(InstallerMachine& machine) {
    machine.Installer().SetInstallFileDir(machine.sandbox.vendor_folder);
    return *machine.Installer().GetComponents(machine.IDE(0));
  }
};

TEST_F(ComponentFactoryOnSandbox, BuiltInTreeIsLinkedAndSelected) {
  InstallerMachine machine(OneRadStudio(true));
  const ComponentList& list = Build(machine);
  ExpectConsistentLinks(list);
  for (const auto& component : list)
    EXPECT_EQ(component->State(), dxcsInstall) << component->Profile().ComponentName();
  // The comparison covers the order of the parents as well as their names.
  EXPECT_EQ(
      NamesOf(machine.Component(machine.IDE(0), "ExpressQuantumGrid").ParentComponents()),
      (Names{"ExpressCore Library", "ExpressLibrary", "ExpressEditors Library", "ExpressExport Library"}));
}

TEST_F(ComponentFactoryOnSandbox, WithoutTheCoreEveryOtherComponentIsMissing) {
  SandboxOptions options = OneRadStudio(true);
  // Only the core is left out of the vendor tree; it is still in the profile, so it stays in the
  // list as not found while the others become missing.
  options.omitted_components = {"ExpressCore Library"};
  InstallerMachine machine(options);
  const ComponentList& list = Build(machine);
  ExpectConsistentLinks(list);
  for (const auto& component : list) {
    const bool core = component->Profile().ComponentName() == "ExpressCore Library";
    EXPECT_EQ(component->State(), core ? dxcsNotFound : dxcsMissing) << component->Profile().ComponentName();
  }
}

TEST_F(ComponentFactoryOnSandbox, BuildingAgainReplacesTheListAndDropsChoices) {
  InstallerMachine machine(OneRadStudio(true));
  ComponentList& list = Build(machine);
  const std::string first = Snapshot(list);
  machine.Component(machine.IDE(0), "ExpressLibrary").SetState(dxcsNotInstall);
  // Shows that the snapshot notices the changed state. Without this, the equality after the
  // rebuild would hold even if the choice had survived.
  ASSERT_NE(Snapshot(list), first);
  EXPECT_EQ(Snapshot(Build(machine)), first);
  // Another folder and back again: nothing of the other folder remains.
  const std::string empty = machine.dir / "empty";
  std::filesystem::create_directories(empty);
  machine.Installer().SetInstallFileDir(empty);
  // The profile still names its components, but none has a folder here, so there is nothing to
  // install.
  EXPECT_EQ(machine.Installer().GetInstallComponentCount(machine.IDE(0)), 0);
  EXPECT_EQ(Snapshot(Build(machine)), first);
}

TEST_F(ComponentFactory, PackageSourceOfBinaryBytesIsReadWithoutRequires) {
  const char bytes[] = "\x00\x01\x02\x80\x9f\xfe\r\n\x07\xff\x00";
  // The length is given because the first byte is zero and a plain C string would end there. The
  // array holds 11 bytes and a terminator, so sizeof less one writes exactly 11.
  testing::WriteFile(PackageFile("A", "aRS25"), std::string(bytes, sizeof bytes - 1));
  WritePackage("B", "bRS25", {"aRS25"});
  Build("[A]\r\nRequiredPackages = a\r\n[B]\r\nRequiredPackages = b\r\n");
  EXPECT_TRUE(P("A", "aRS25").Exists());
  EXPECT_TRUE(P("A", "aRS25").Requires().empty());
  // The file's presence is enough for the state; its content matters only for links, and B can
  // still link to A by the package name.
  EXPECT_EQ(C("A").State(), dxcsInstall);
  EXPECT_EQ(NamesOf(C("B").ParentComponents()), Names{"A"});
}

TEST_F(ComponentFactory, EmptyProfileGivesEmptyLists) {
  // A package on disk that no profile entry names must not bring a component into the list.
  WritePackage("A", "aRS25");
  ComponentList& list = Build("");
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(machine.Installer().GetInstallComponentCount(machine.IDE(0)), 0);
}

}  // namespace
}  // namespace quaystone
