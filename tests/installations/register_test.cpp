#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "base/error.h"
#include "installations/installation.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/registry_file.h"
#include "support/native_path.h"
#include "support/shared_fixtures.h"
#include "support/temp_dir.h"

namespace quaystone {
namespace {

using testing::NativePath;
using testing::TempDir;
using testing::WriteFile;

using Lines = std::vector<std::string>;

// An IDE of a family and version whose per-user settings the tests fill in.
class Register : public ::testing::Test {
 protected:
  // BDS 19.0 is the default IDE; its package version, 250, is the number that the AUTO suffix
  // gives in the tests that do not call Open again.
  void SetUp() override { Open(brBorlandDevStudio, "SOFTWARE\\Embarcadero\\BDS", "19.0"); }

  // Can be called again within a test to switch to another IDE. The old installation was built on
  // *registry_, so it is dropped before the assignment below destroys that registry.
  void Open(TJclBorRADToolKind kind, const std::string& base_key, const std::string& version) {
    ide_.reset();
    root_ = dir_ / ("ides/" + version);
    registry_ = OpenRegistryFile(dir_ / "registry.reg");
    RegistryValue root_dir;
    root_dir.text = root_ + NativePath("/");
    // The root folder is entered before the installation is built from the same registry. Tests
    // later rely on $(BDS) standing for this folder.
    registry_->WriteValue(RegistryHive::LocalMachine, base_key + "\\" + version, "RootDir", root_dir);
    if (kind == brBorlandDevStudio) {
      ide_ = std::make_unique<TJclBDSInstallation>(*registry_, base_key, version);
    } else {
      ide_ = std::make_unique<TJclBorRADToolInstallation>(*registry_, kind, base_key, version);
    }
    // A new installation has no callback yet, so it is set here on every Open; otherwise lines_
    // would stay empty after a switch.
    ide_->SetOutputCallback([this](const std::string& line) { lines_.push_back(line); });
  }

  // Writes a minimal package source and returns its path. The directives land between the resource
  // line and the requires clause. A second call with the same name overwrites the file, which lets
  // a table reuse "dclPack" for every row.
  std::string Package(const std::string& name, const std::string& directives = "") {
    const std::string file = dir_ / ("pkgs/" + name + ".dpk");
    WriteFile(file, "package " + name + ";\r\n\r\n{$R *.res}\r\n" + directives +
                        "\r\nrequires\r\n  rtl;\r\n\r\nend.\r\n");
    return file;
  }

  // What the compiler would have written into the BPL folder.
  void Compiled(const std::string& binary) { WriteFile(binary, "dccsim package binary\r\n"); }

  // For the package sections the value names are the binaries' paths, and the value texts are
  // their descriptions.
  std::vector<std::string> Names(const char* section) const { return ide_->ConfigData().ValueNames(section); }

  // Members are destroyed from the last to the first, so ide_ goes before the registry_ it was
  // built on, and the folder with the registry file goes last.
  TempDir dir_;
  std::string root_;
  std::unique_ptr<Registry> registry_;
  std::unique_ptr<TJclBorRADToolInstallation> ide_;
  Lines lines_;
};

TEST_F(Register, EntersTheBinaryWithItsDescriptionAfterCleaningTheCache) {
  const std::string bpl = dir_ / "bpl";
  // The cache entry has a nested Units section, so cleaning has to remove a whole subtree, while
  // other.bpl shows that it removes no more than that.
  ide_->ConfigData().WriteString("Package Cache\\dclSynRS25.bpl", "SchemaVersion", "1");
  ide_->ConfigData().WriteString("Package Cache\\dclSynRS25.bpl\\Units", "SynEdit", "1");
  ide_->ConfigData().WriteString("Package Cache\\other.bpl", "SchemaVersion", "1");
  // Spelled in capitals on purpose: the entry must be recognised as the same binary and removed,
  // or the IDE would have the package both registered and disabled.
  ide_->ConfigData().WriteString("Disabled Packages", bpl + NativePath("/DCLSYNRS25.BPL"),
                                 "was switched off");
  // Asking before the registration makes the later count of 1 meaningful, since a list kept from
  // this call would still say 0. It also shows that a disabled entry is not counted.
  EXPECT_EQ(ide_->IdePackages().Count(), 0);
  // Registration refuses a binary that is not on disk, so both binaries have to be there first.
  Compiled(bpl + NativePath("/dclSynRS25.bpl"));
  Compiled(root_ + NativePath("/bin/dclOld.bpl"));

  EXPECT_TRUE(ide_->RegisterPackage(Package("dclSynRS25"), bpl, "SynEdit design-time"));

  EXPECT_EQ(lines_, (Lines{"Cleaning package cache for dclSynRS25.bpl", "Cleaning ok",
                           "Registering package " + bpl + NativePath("/dclSynRS25.bpl"), "Registration ok"}));
  EXPECT_EQ(ide_->ConfigData().ReadString("Known Packages", bpl + NativePath("/dclSynRS25.bpl")),
            "SynEdit design-time");
  EXPECT_FALSE(ide_->ConfigData().SectionExists("Package Cache\\dclSynRS25.bpl"));
  EXPECT_TRUE(ide_->ConfigData().SectionExists("Package Cache\\other.bpl"));
  EXPECT_TRUE(Names("Disabled Packages").empty());
  // The registered packages are read again.
  ASSERT_EQ(ide_->IdePackages().Count(), 1);
  EXPECT_EQ(ide_->IdePackages().PackageFileNames(0), bpl + NativePath("/dclSynRS25.bpl"));

  // Without a description the binary's name serves; without a cache entry
  // cleaning is still ok; a $(BDS) spelling of the same binary gives way.
  lines_.clear();
  ide_->ConfigData().WriteString("Known Packages", NativePath("$(BDS)/bin/dclOld.bpl"), "old spelling");
  // This folder ends in a separator and the earlier one did not; the registered path must have
  // exactly one separator before the file name either way.
  EXPECT_TRUE(ide_->RegisterPackage(Package("dclOld"), root_ + NativePath("/bin/"), ""));
  EXPECT_EQ(lines_,
            (Lines{"Cleaning package cache for dclOld.bpl", "Cleaning ok",
                   "Registering package " + root_ + NativePath("/bin/dclOld.bpl"), "Registration ok"}));
  EXPECT_EQ(Names("Known Packages"),
            (Lines{bpl + NativePath("/dclSynRS25.bpl"), root_ + NativePath("/bin/dclOld.bpl")}));
  EXPECT_EQ(ide_->ConfigData().ReadString("Known Packages", root_ + NativePath("/bin/dclOld.bpl")), "dclOld");
}

// The expected name is dclPack, the suffix, then .bpl. Bare AUTO means the package version, while
// quoted 'AUTO' is plain text, and a doubled quote inside a string gives one quote. Conditions are
// evaluated with CompilerVersion 32: the test for >= 35 fails, its $ELSE branch applies '_old',
// and the result is dclPack_old.bpl.
TEST_F(Register, NamesTheBinaryWithTheLibrarySuffixThatTheCompilerApplies) {
  struct Case {
    const char* directives;
    const char* binary;
  };
  // BDS 19 (RAD Studio 10.2): VER320, package version 250.
  const Case cases[] = {
      {"", "dclPack.bpl"},
      {"{$LIBSUFFIX '250'}", "dclPack250.bpl"},
      {"{$LIBSUFFIX AUTO}", "dclPack250.bpl"},
      {"{$libsuffix auto}", "dclPack250.bpl"},
      {"(*$LIBSUFFIX AUTO*)", "dclPack250.bpl"},
      {"{$LIBSUFFIX 'AUTO'}", "dclPackAUTO.bpl"},
      {"{$LIBSUFFIX '_o''k'}", "dclPack_o'k.bpl"},
      {"{$LIBSUFFIXES 'other'}", "dclPack.bpl"},
      // The last directive wins.
      {"{$LIBSUFFIX 'XE2'}\r\n{$LIBSUFFIX '999'}", "dclPack999.bpl"},
      // Comments of the three kinds hide a directive.
      {"// {$LIBSUFFIX 'line'}", "dclPack.bpl"},
      {"{ {$LIBSUFFIX 'brace'} }", "dclPack.bpl"},
      {"(* {$LIBSUFFIX 'paren'} *)", "dclPack.bpl"},
      {"{$LIBSUFFIX '1'} // {$LIBSUFFIX '2'}", "dclPack1.bpl"},
      // Conditional branches, with the compiler's own symbols.
      {"{$IFDEF VER320}{$LIBSUFFIX '250'}{$ELSE}{$LIBSUFFIX 'other'}{$ENDIF}", "dclPack250.bpl"},
      {"{$IFDEF VER350}{$LIBSUFFIX '280'}{$ENDIF}", "dclPack.bpl"},
      {"{$IFNDEF WIN32}{$LIBSUFFIX '64'}{$ELSE}{$LIBSUFFIX '32'}{$ENDIF}", "dclPack32.bpl"},
      {"{$IF CompilerVersion >= 32}{$LIBSUFFIX AUTO}{$IFEND}", "dclPack250.bpl"},
      {"{$IF CompilerVersion >= 35}{$LIBSUFFIX AUTO}{$ELSE}{$LIBSUFFIX '_old'}{$IFEND}", "dclPack_old.bpl"},
      {"{$IF Defined(MSWINDOWS) and not Defined(CPUX64)}{$LIBSUFFIX 'x86'}{$ENDIF}", "dclPackx86.bpl"},
      {"{$DEFINE MYSUFFIX}\r\n{$IFDEF MYSUFFIX}{$LIBSUFFIX 'mine'}{$ENDIF}", "dclPackmine.bpl"},
  };
  for (const Case& c : cases) {
    lines_.clear();
    // Only the expected binary is put in place, so a wrongly worked out suffix makes the
    // registration fail instead of passing unnoticed.
    Compiled(dir_ / "bpl/" + c.binary);
    EXPECT_TRUE(ide_->RegisterPackage(Package("dclPack", c.directives), dir_ / "bpl", "Pack"))
        << c.directives;
    // Index 2 is the line after the two cache cleaning lines, which is why lines_ is cleared for
    // each row.
    EXPECT_EQ(lines_.at(2), "Registering package " + (dir_ / "bpl/") + c.binary) << c.directives;
    // Several rows expect dclPack250.bpl. Without removing the entry and the binary, a leftover
    // from an earlier row could let a wrong name succeed.
    ide_->ConfigData().DeleteSection("Known Packages");
    std::filesystem::remove(ToFsPath(dir_ / "bpl/" + c.binary));
  }
}

// The 64-bit IDE loads the Win64 build: its name carries the suffix that the
// Win64 compile applied, not the Win32 one.
TEST_F(Register, TheSixtyFourBitIdeGetsTheBinaryNamedAsTheWin64CompileNamedIt) {
  const std::string package =
      Package("dclPack", "{$IFDEF WIN64}{$LIBSUFFIX '64'}{$ELSE}{$LIBSUFFIX '32'}{$ENDIF}");
  // Only the Win64 name exists. Evaluating the source with the Win32 symbols would look for
  // dclPack32.bpl and fail.
  Compiled(dir_ / "bpl/dclPack64.bpl");
  EXPECT_TRUE(ide_->RegisterPackage(package, dir_ / "bpl", "Pack", IdeBitness::Ide64));
  // The 64-bit IDE has a section of its own, and the 32-bit list must not gain an entry for a
  // binary that the 32-bit IDE cannot load.
  EXPECT_EQ(Names("Known Packages x64"), Lines{dir_ / "bpl/dclPack64.bpl"});
  EXPECT_TRUE(Names("Known Packages").empty());
}

TEST_F(Register, ABinaryThatTheCompilerDidNotWriteIsNotRegistered) {
  // An entry for a file that is not there would have the IDE complain at
  // every start; the line names the file that was looked for.
  EXPECT_FALSE(ide_->RegisterPackage(Package("dclPack", "{$LIBSUFFIX '250'}"), dir_ / "bpl", "Pack"));
  const std::string expected = dir_ / "bpl/dclPack250.bpl";
  // The cache is cleaned before the binary is looked for, so those lines appear even though the
  // call fails. A missing binary is answered with false, not with an exception.
  EXPECT_EQ(lines_, (Lines{"Cleaning package cache for dclPack250.bpl", "Cleaning ok",
                           "Registering package " + expected,
                           "The package binary " + expected + " does not exist", "Registration failed"}));
  EXPECT_TRUE(Names("Known Packages").empty());
}

TEST_F(Register, ReadsTheSuffixOfRealPackageSources) {
  const std::string folder = testing::SharedFixture("dpk/");
  // One known file stands for the whole fixture folder: where it is absent, the test is skipped
  // rather than failed.
  if (!FileExists(folder + "SynEdit_Tokyo_SynEditDD.dpk")) GTEST_SKIP() << "no shared fixtures here";
  // Source name and expected suffix. The sources are used where they lie, and an empty suffix
  // means that the binary is named just like the source.
  const std::pair<const char*, const char*> cases[] = {
      {"SynEdit_Tokyo_SynEditDD", "250"},
      {"GR32_XE2_GR32_R", "XE2"},
      // A byte-order mark and CR LF; AUTO is the package version of BDS 19.
      {"VTV_10.4plus_VirtualTreesD", "250"},
      {"GR32_DSGN_D7", ""},
  };
  for (const auto& [name, suffix] : cases) {
    lines_.clear();
    Compiled(dir_ / "bpl/" + name + suffix + ".bpl");
    EXPECT_TRUE(ide_->RegisterPackage(folder + name + ".dpk", dir_ / "bpl", ""));
    EXPECT_EQ(lines_.at(2), "Registering package " + (dir_ / "bpl/") + name + suffix + ".bpl");
  }
}

TEST_F(Register, AutoSuffixIsThePackageVersionOfTheIde) {
  struct Case {
    TJclBorRADToolKind kind;
    const char* base_key;
    const char* version;
    const char* binary;
    bool cleans_cache;
  };
  const Case cases[] = {
      {brBorlandDevStudio, "SOFTWARE\\Embarcadero\\BDS", "37.0", "dclPack370.bpl", true},
      {brBorlandDevStudio, "SOFTWARE\\Embarcadero\\BDS", "23.0", "dclPack290.bpl", true},
      {brBorlandDevStudio, "SOFTWARE\\Embarcadero\\BDS", "22.0", "dclPack280.bpl", true},
      {brBorlandDevStudio, "SOFTWARE\\Embarcadero\\BDS", "21.0", "dclPack270.bpl", true},
      // RAD Studio 2007 (d11) kept the package version of 2006.
      {brBorlandDevStudio, "SOFTWARE\\Borland\\BDS", "5.0", "dclPack100.bpl", true},
      // BDS 12 is XE5, package version 190: its tag skips the unlucky 13.
      {brBorlandDevStudio, "SOFTWARE\\Embarcadero\\BDS", "12.0", "dclPack190.bpl", true},
      {brBorlandDevStudio, "SOFTWARE\\Borland\\BDS", "3.0", "dclPack90.bpl", true},
      // Delphi 8 (BDS 2) and the classic IDEs keep no package cache.
      {brBorlandDevStudio, "SOFTWARE\\Borland\\BDS", "2.0", "dclPack80.bpl", false},
      {brDelphi, "SOFTWARE\\Borland\\Delphi", "7.0", "dclPack70.bpl", false},
  };
  for (const Case& c : cases) {
    // Each row has its own combination of base key and version, so entries made for one IDE do not
    // count for the next although all use the same registry file.
    Open(c.kind, c.base_key, c.version);
    lines_.clear();
    Compiled(dir_ / "bpl/" + c.binary);
    EXPECT_TRUE(ide_->RegisterPackage(Package("dclPack", "{$LIBSUFFIX AUTO}"), dir_ / "bpl", "Pack"));
    const Lines registering = {"Registering package " + (dir_ / "bpl/") + c.binary, "Registration ok"};
    if (c.cleans_cache) {
      EXPECT_EQ(lines_, (Lines{std::string("Cleaning package cache for ") + c.binary, "Cleaning ok",
                               registering[0], registering[1]}));
    } else {
      // Without a package cache the cleaning lines are left out altogether, not reported as done.
      EXPECT_EQ(lines_, registering) << c.version;
    }
  }
}

// A write that fails is an error of its own that names the store's file, not
// a "failed" answer: the caller must not go on as if nothing was at stake.
TEST_F(Register, AStoreThatCannotBeWrittenRaisesAnErrorNamingItsFile) {
  const std::string registered = dir_ / "bpl/dclOld.bpl";
  // This entry serves both cases: it must survive a failed addition beside it and a failed removal
  // of itself.
  ide_->ConfigData().WriteString("Known Packages", registered, "Old");
  // The binary has to exist, or registering would answer false before it tried to write the store
  // and no error would arise.
  Compiled(dir_ / "bpl/dclPack.bpl");
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* last_line;
  };
  const Case cases[] = {
      {"register", [&] { ide_->RegisterPackage(Package("dclPack"), dir_ / "bpl", "Pack"); },
       "Registering package "},
      {"unregister", [&] { ide_->UnregisterPackage(registered); }, "Removing from registry package "},
  };
  for (const Case& c : cases) {
    lines_.clear();
    // Armed anew for each case, because the failure is used up by one atomic write.
    FailNextAtomicWriteAt(AtomicWriteStep::ReplaceTarget);
    try {
      c.change();
      ADD_FAILURE() << c.what << ": no error";
    } catch (const Error& error) {
      EXPECT_NE(std::string(error.what()).find("registry.reg"), std::string::npos) << error.what();
    }
    ASSERT_FALSE(lines_.empty()) << c.what;
    // The announcement must be the last line: the error leaves the call before any closing "ok" or
    // "failed" line is reported.
    EXPECT_TRUE(lines_.back().starts_with(c.last_line)) << c.what << ": " << lines_.back();
    // Read through the same installation, so the failed change must not linger in the registry
    // object's own view of the data either.
    EXPECT_EQ(Names("Known Packages"), Lines{registered}) << c.what;
  }
}

TEST_F(Register, UnregisteringRemovesEveryEntryOfTheBinary) {
  const std::string binary = root_ + NativePath("/bin/dclib250.bpl");
  // The stored spelling differs from the requested path in two ways, the $(BDS) variable and the
  // case of Bin/DCLIB250. Both have to be evened out before the paths compare equal.
  ide_->ConfigData().WriteString("Known Packages", NativePath("$(BDS)/Bin/DCLIB250.bpl"),
                                 "InterBase Express Components");
  ide_->ConfigData().WriteString("Known Packages", root_ + NativePath("/bin/dclstay250.bpl"), "stays");
  ide_->ConfigData().WriteString("Disabled Packages", NativePath("$(bds)/bin/dclib250.bpl"),
                                 "InterBase Express Components");
  ide_->ConfigData().WriteString("Package Cache\\dclib250.bpl", "SchemaVersion", "1");
  // Two known packages; the disabled entry adds nothing to the count. Reading the list here also
  // proves that it is read again after the removal.
  ASSERT_EQ(ide_->IdePackages().Count(), 2);

  EXPECT_TRUE(ide_->UnregisterPackage(binary));
  EXPECT_EQ(lines_, (Lines{"Cleaning package cache for dclib250.bpl", "Cleaning ok",
                           "Removing from registry package " + binary, "Unregistration ok"}));
  EXPECT_EQ(Names("Known Packages"), (Lines{root_ + NativePath("/bin/dclstay250.bpl")}));
  EXPECT_TRUE(Names("Disabled Packages").empty());
  EXPECT_FALSE(ide_->ConfigData().SectionExists("Package Cache\\dclib250.bpl"));
  EXPECT_EQ(ide_->IdePackages().Count(), 1);

  // A package only disabled is still taken out; one never registered is not there.
  ide_->ConfigData().WriteString("Disabled Packages", dir_ / "bpl/dxCoreRS25.bpl", "Core");
  lines_.clear();
  // No known entry exists for this binary, so removing the disabled entry alone is enough for a
  // true result.
  EXPECT_TRUE(ide_->UnregisterPackage(dir_ / "bpl/dxCoreRS25.bpl"));
  EXPECT_EQ(lines_.back(), "Unregistration ok");
  EXPECT_TRUE(Names("Disabled Packages").empty());

  lines_.clear();
  // The same call again finds no entry in either section and returns false. Cleaning still reports
  // ok, since an absent cache entry is no failure, and the neighbouring package stays.
  EXPECT_FALSE(ide_->UnregisterPackage(binary));
  EXPECT_EQ(lines_, (Lines{"Cleaning package cache for dclib250.bpl", "Cleaning ok",
                           "Removing from registry package " + binary, "Unregistration failed"}));
  EXPECT_EQ(Names("Known Packages"), (Lines{root_ + NativePath("/bin/dclstay250.bpl")}));
}

}  // namespace
}  // namespace quaystone
