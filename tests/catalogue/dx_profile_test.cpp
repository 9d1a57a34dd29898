/*
 * Checks which catalogue file a TDxProfile reads and what it makes of it. Profile.ini beside the
 * executable wins if it exists. Otherwise the built-in resource is written to a temporary copy,
 * read and removed. Everything happens in the constructor, so a test puts its files in place
 * first, then constructs a profile and inspects Components(). The fixture redirects the executable
 * and temporary folders, so writing or deleting the custom profile between two constructions is
 * what switches the source. The built-in catalogue is compared with a table kept here, both when
 * loaded directly and when exported and read back.
 */
#include "catalogue/dx_profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/error.h"
#include "platform/known_folders.h"
#include "platform/paths.h"
#include "platform/process_temporary_files.h"
#include "platform/processes.h"
#include "platform/resources.h"
#include "support/ended_process.h"
#include "support/temp_dir.h"
#include "support/undeletable_file.h"

namespace quaystone {
namespace {

using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// The package lists are single strings with a comma and one blank between names, the form
// SplitAtCommaBlank takes apart. Their order counts, because the resulting vectors are compared
// element by element.
struct CatalogueRow {
  const char* name;
  const char* required;
  const char* optional;
  const char* outdated;
  bool is_base;
};

// The catalogue that the built-in profile describes, written as the vendor
// release lists it.
const CatalogueRow kBuiltInCatalogue[] = {
    {"ExpressCore Library", "dxCore, dcldxCore", "", "", true},
    {"ExpressCommon Library", "dxComn", "", "", true},
    {"ExpressGDI+ Library", "dxGDIPlus", "", "", true},
    {"XP Theme Manager", "dxTheme", "", "", true},
    {"ExpressLibrary", "cxLibrary, dxHttpIndyRequest, dclcxLibrary, dcldxHttpIndyRequest", "dcldxIconLibrary",
     "", true},
    {"ExpressDataController",
     "cxData, cxADOAdapters, cxBDEAdapters, cxIBXAdapters, cxFireDACAdapters, dxServerMode, dxADOServerMode, "
     "dxDBXServerMode, dxFireDACServerMode, dcldxServerMode, dcldxADOServerMode, dcldxDBXServerMode, "
     "dcldxFireDACServerMode",
     "", "", true},
    {"ExpressMemData", "dxmds, dcldxmds", "", "", true},
    {"ExpressOfficeCore Library", "dxOfficeCore", "", "", true},
    {"ExpressEditors Library", "cxEditors, dclcxEditors, dclcxEditorFieldLink", "", "", true},
    {"ExpressPageControl", "cxPageControl, dclcxPageControl",
     "cxPageControldxBarPopupMenu, dclcxPageControldxBarPopupMenu", "", true},
    {"ExpressLayout Control", "dxLayoutControl, dcldxLayoutControl", "", "", true},
    {"ExpressSpreadSheet",
     "dxSpreadSheet, dcldxSpreadSheet, dxSpreadSheetReportDesigner, dcldxSpreadSheetReportDesigner",
     "dxSpreadSheetConditionalFormattingDialogs, dcldxSpreadSheetConditionalFormattingDialogs",
     "cxSpreadSheet, dclcxSpreadSheet", false},
    {"ExpressExport Library", "cxExport", "", "", true},
    {"ExpressDocking Library", "dxDocking, dcldxDocking", "", "", true},
    {"ExpressNavBar", "dxNavBar, dxNavBarAdvancedCustomizeForm, dcldxNavBar", "", "", false},
    {"ExpressWizard Control", "dxWizardControl, dcldxWizardControl", "", "", false},
    {"ExpressQuantumGrid", "cxGrid, dclcxGrid, dclcxGridWizard", "", "", false},
    {"ExpressPivotGrid",
     "cxPivotGrid, cxPivotGridChart, cxPivotGridOLAP, dclcxPivotGrid, dclcxPivotGridChart, "
     "dclcxPivotGridOLAP",
     "", "", false},
    {"ExpressQuantumTreeList", "cxTreeList, dclcxTreeList",
     "cxTreeListdxBarPopupMenu, dclcxTreeListdxBarPopupMenu", "", false},
    {"ExpressBars",
     "dxBar, cxBarEditItem, dxRibbon, dxRibbonCustomizationForm, dxTabbedMDI, dxBarExtItems, "
     "dxBarExtDBItems, dxBarDBNav, dcldxBar, dclcxBarEditItem, dcldxRibbon, dcldxRibbonCustomizationForm, "
     "dcldxTabbedMDI, dcldxBarExtItems, dcldxBarExtDBItems, dcldxBarDBNav",
     "", "", false},
    {"ExpressScheduler",
     "cxScheduler, cxSchedulerGrid, cxSchedulerTreeBrowser, cxSchedulerRibbonStyleEventEditor, "
     "dclcxScheduler, dclcxSchedulerGrid, dclcxSchedulerTreeBrowser, dclcxSchedulerRibbonStyleEventEditor",
     "", "", false},
    {"ExpressVerticalGrid", "cxVerticalGrid, dclcxVerticalGrid", "", "", false},
    {"ExpressDBTree Suite", "dxdbtr, dxtrmd, dcldxdbtr, dcldxtrmd", "", "", false},
    {"ExpressSkins Library", "dxSkinsCore, dcldxSkinsCore, dcldxSkinsDesignHelper, dcldxSkinscxEditorsHelper",
     "dxSkinscxPCPainter, dxSkinscxSchedulerPainter, dxSkinsdxBarPainter, "
     "dxSkinsdxBarSkinnedCustomizationForm, dxSkinsdxDLPainter, dxSkinsdxNavBarPainter, "
     "dxSkinsdxRibbonPainter, dcldxSkinscxPCPainter, dcldxSkinscxSchedulerPainter, dcldxSkinsdxBarsPainters, "
     "dcldxSkinsdxNavBarPainter, dcldxSkinsdxRibbonPainters, dxSkinBlack, dxSkinBlueprint, dxSkinBlue, "
     "dxSkinCaramel, dxSkinCoffee, dxSkinDarkRoom, dxSkinDarkSide, dxSkinDevExpressDarkStyle, "
     "dxSkinDevExpressStyle, dxSkinFoggy, dxSkinGlassOceans, dxSkinHighContrast, dxSkiniMaginary, "
     "dxSkinLilian, dxSkinLiquidSky, dxSkinLondonLiquidSky, dxSkinMcSkin, dxSkinMetropolisDark, "
     "dxSkinMetropolis, dxSkinMoneyTwins, dxSkinOffice2007Black, dxSkinOffice2007Blue, "
     "dxSkinOffice2007Green, dxSkinOffice2007Pink, dxSkinOffice2007Silver, dxSkinOffice2010Black, "
     "dxSkinOffice2010Blue, dxSkinOffice2010Silver, dxSkinOffice2013DarkGray, dxSkinOffice2013LightGray, "
     "dxSkinOffice2013White, dxSkinPumpkin, dxSkinSevenClassic, dxSkinSeven, dxSkinSharpPlus, dxSkinSharp, "
     "dxSkinSilver, dxSkinSpringTime, dxSkinStardust, dxSkinSummer2008, dxSkinTheAsphaltWorld, "
     "dxSkinValentine, dxSkinVS2010, dxSkinWhiteprint, dxSkinXmas2008Blue, dxSkinOffice2016Colorful, "
     "dxSkinOffice2016Dark, dxSkinVisualStudio2013Blue, dxSkinVisualStudio2013Dark, "
     "dxSkinVisualStudio2013Light",
     "", false},
    {"ExpressPrinting System",
     "dxPSCore, dxPSLnks, dxPScxCommon, dxPScxExtCommon, dxPScxPCProd, dxPSTeeChart, dxPSDBTeeChart, "
     "dxPSPrVwAdv, dxPSPrVwRibbon, dcldxPSCore, dcldxPSLnks, dcldxPScxCommon, dcldxPScxExtCommon, "
     "dcldxPSTeeChart, dcldxPSDBTeeChart, dcldxPSPrVwAdv, dcldxPSPrVwRibbon",
     "dxPSdxLCLnk, dxPScxGridLnk, dxPScxPivotGridLnk, dxPScxSchedulerLnk, dxPScxTLLnk, dxPScxVGridLnk, "
     "dxPSdxOCLnk, dxPSdxDBOCLnk, dxPSdxDBTVLnk, dxPSdxFCLnk, dxPSdxSpreadSheetLnk, dxPSdxGaugeControlLnk, "
     "dxPSRichEditControlLnk, dxPSdxPDFViewerLnk, dcldxPSdxLCLnk, dcldxPScxGridLnk, dcldxPScxPivotGridLnk, "
     "dcldxPScxSchedulerLnk, dcldxPScxTLLnk, dcldxPScxVGridLnk, dcldxPSdxOCLnk, dcldxPSdxDBOCLnk, "
     "dcldxPSdxDBTVLnk, dcldxPSdxFCLnk, dcldxPSdxSpreadSheetLnk, dcldxPSdxGaugeControlLnk, "
     "dcldxPSRichEditControlLnk, dxPSdxMapControlLnk, dcldxPSdxMapControlLnk, dcldxPSdxPDFViewerLnk",
     "dxPScxSSLnk, dcldxPScxSSLnk", false},
    {"ExpressSpellChecker", "dxSpellChecker, dcldxSpellChecker", "", "", false},
    {"ExpressFlowChart", "dxFlowChart, dcldxFlowChart", "", "", false},
    {"ExpressOrgChart", "dxOrgC, dxDBOr, dxOrgChartAdvancedCustomizeForm, dcldxOrgC, dcldxDBOr", "", "",
     false},
    {"ExpressTile Control", "dxTileControl, dcldxTileControl", "", "", false},
    {"ExpressGauge Control", "dxGaugeControl, dcldxGaugeControl", "", "", false},
    {"ExpressMap Control", "dxMapControl, dcldxMapControl", "", "", false},
    {"ExpressRichEdit Control",
     "dxRichEditCore, dxRichEditDocumentModel, dxRichEditControl, dxRichEditControlOpenXMLFormat, "
     "dcldxRichEditControl, dxRichEditControlHtmlFormat",
     "", "", false},
    {"ExpressPDFViewer", "dxPDFViewer, dcldxPDFViewer", "", "", false},
};

// Splits only at a comma followed by a blank; a comma alone stays inside the name. For "dxCore,
// dcldxCore" the separator is found at 6, "dxCore" is stored, start moves to 8, and the rest,
// "dcldxCore", is added after the loop.
std::vector<std::string> SplitAtCommaBlank(const std::string& text) {
  std::vector<std::string> names;
  // Without this return an empty text would give one empty name instead of no names, and would not
  // equal the empty list of a component without such packages.
  if (text.empty()) return names;
  std::size_t start = 0;
  // The step by 2 passes over both characters of the separator, so no name begins with a blank.
  for (std::size_t at; (at = text.find(", ", start)) != std::string::npos; start = at + 2) {
    names.push_back(text.substr(start, at - start));
  }
  // The last name has no separator after it, so the loop never stores it.
  names.push_back(text.substr(start));
  return names;
}

// Compares the profile with the table row by row, so the components must stand in the same order
// as the rows. It returns void because ASSERT_EQ needs that. A failed assertion ends only this
// function, and the calling test runs on.
void ExpectBuiltInCatalogue(const TDxProfile& profile) {
  const auto& components = profile.Components();
  // Has to stop here on a mismatch, since the loop uses one index for both lists and would read
  // past the end of the shorter table.
  ASSERT_EQ(components.size(), std::size(kBuiltInCatalogue));
  std::set<std::string> names;
  for (std::size_t i = 0; i < components.size(); ++i) {
    const CatalogueRow& row = kBuiltInCatalogue[i];
    const TDxComponentProfile& entry = *components[i];
    // Adds the component's name to each failure message in this round, which would otherwise show
    // only the differing values.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(entry.ComponentName(), row.name);
    EXPECT_EQ(entry.RequiredPackages(), SplitAtCommaBlank(row.required));
    EXPECT_EQ(entry.OptionalPackages(), SplitAtCommaBlank(row.optional));
    EXPECT_EQ(entry.OutdatedPackages(), SplitAtCommaBlank(row.outdated));
    EXPECT_EQ(entry.IsBase(), row.is_base);
    names.insert(entry.ComponentName());
  }
  // The set folds equal names together, so this fails if two components share a name. The 33 is
  // the number of rows in the table and must change along with it.
  EXPECT_EQ(names.size(), 33u);
}

// Lists files and folders directly inside the folder, without descending. The order is
// unspecified, so sort the result before comparing it with a list. A folder that does not exist
// makes the iterator throw.
std::vector<std::string> FileNamesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(folder))) {
    names.push_back(FromFsPath(entry.path().filename()));
  }
  return names;
}

// Gives the resource unparsed, so that an export can be compared byte for byte. If the resource is
// not linked into the test program, the exception fails the calling test with a clear reason.
std::string BuiltInProfileBytes() {
  const auto resource = FindResource("Profile", "ini");
  if (!resource) throw Error("the program has no built-in profile");
  return std::string(*resource);
}

// Points the executable's and the temporary folder into a test folder of its own.
class ProfileTest : public ::testing::Test {
 protected:
  // The two TempDir members are constructed before this body runs, so their paths are ready
  // although they are declared further down.
  ProfileTest() {
    OverrideKnownFolder(KnownFolder::Executable, exe_dir_.path());
    OverrideKnownFolder(KnownFolder::Temporary, temp_dir_.path());
  }
  // The overrides are not held by the fixture object, so they would stay in force for later tests
  // if they were not reset. This body runs before the TempDir members are destroyed, so no
  // override outlives its folder.
  ~ProfileTest() override {
    OverrideKnownFolder(KnownFolder::Executable, std::nullopt);
    OverrideKnownFolder(KnownFolder::Temporary, std::nullopt);
  }

  // Only builds the path. Until a test writes a file there, a new TDxProfile falls back to the
  // built-in profile.
  std::string CustomProfilePath() const { return exe_dir_ / "Profile.ini"; }

  TempDir exe_dir_;
  TempDir temp_dir_;
};

TEST_F(ProfileTest, CustomProfileIsProfileIniBesideTheExecutable) {
  EXPECT_EQ(TDxProfile::GetCustomProfileFileName(), exe_dir_.path() + PathDelim + "Profile.ini");
}

TEST_F(ProfileTest, WithoutCustomProfileReadsTemporaryCopyOfBuiltInProfileAndRemovesItOnceRead) {
  const TDxProfile profile;
  // FileName() still gives the path of the copy although the file itself is already gone, so only
  // its text can be examined.
  const std::string copy = profile.FileName();
  EXPECT_FALSE(profile.IsCustomProfile());
  // ExtractFilePath keeps the delimiter at the end, hence the PathDelim on the expected side.
  EXPECT_EQ(ExtractFilePath(copy), temp_dir_.path() + PathDelim);
  // The process id in the name is what lets a later run tell its own copies from those of ended
  // processes. For process 1234 the name begins with "Profile-1234-". What follows is left open
  // here.
  EXPECT_TRUE(ExtractFileName(copy).starts_with("Profile-" + std::to_string(CurrentProcessId()) + "-"))
      << copy;
  ExpectBuiltInCatalogue(profile);
  // Nothing reads the copy after loading: a run killed from here on leaves none.
  EXPECT_TRUE(FileNamesIn(temp_dir_.path()).empty());
  // Loading the built-in profile must not create a custom one, because the next load would then
  // take that file instead.
  EXPECT_FALSE(FileExists(CustomProfilePath()));
}

TEST_F(ProfileTest, RemovesTheCopiesThatEndedProcessesLeftAndNoOtherFile) {
  // Each name to be kept misses the pattern of a leftover in some way: the id of a running
  // process, another extension, another first word, no part after the id, or no number where the
  // id belongs.
  const std::uint32_t ended = testing::EndedProcessId();
  const std::vector<std::string> leftovers = {ProcessTemporaryFileName("Profile", ended, "a1B2c3", ".ini"),
                                              ProcessTemporaryFileName("Profile", ended, "", ".ini")};
  // A copy that this process may be reading, files of other shapes, and a folder.
  const std::vector<std::string> kept = {ProcessTemporaryFileName("Profile", CurrentProcessId(), "x", ".ini"),
                                         ProcessTemporaryFileName("Profile", ended, "a1B2c3", ".txt"),
                                         ProcessTemporaryFileName("Readme", ended, "a1B2c3", ".ini"),
                                         "Profile-" + std::to_string(ended) + ".ini",
                                         "Profile-x-1.ini",
                                         "ProfileA1B2C3.ini",
                                         "Profile.ini"};
  // The name has the full shape of a leftover, so only the check that it is a file and not a
  // folder can spare it.
  const std::string folder = ProcessTemporaryFileName("Profile", ended, "dir", ".ini");
  for (const std::string& name : leftovers) WriteFile(temp_dir_ / name, "left");
  for (const std::string& name : kept) WriteFile(temp_dir_ / name, "kept");
  std::filesystem::create_directory(ToFsPath(temp_dir_ / folder));
  // The custom round shows that leftovers are cleared even when the profile needs no temporary
  // copy itself. The second round shows the same when it does.
  for (const bool custom : {true, false}) {
    SCOPED_TRACE(custom ? "custom profile" : "built-in profile");
    if (custom) WriteFile(CustomProfilePath(), "[A]\r\n");
    // The constructor does the clearing, so the checks below can run while the profile still
    // exists.
    const TDxProfile profile;
    for (const std::string& name : leftovers) EXPECT_FALSE(FileExists(temp_dir_ / name)) << name;
    // Comparing the content, not just the existence, also catches a file that was overwritten.
    for (const std::string& name : kept) EXPECT_EQ(ReadFile(temp_dir_ / name), "kept") << name;
    EXPECT_TRUE(std::filesystem::is_directory(ToFsPath(temp_dir_ / folder)));
    // Prepares the second round: without Profile.ini the built-in profile is used, and the
    // leftovers must be written anew because the first round removed them.
    if (custom) {
      TDxProfile::DeleteCustomProfile();
      for (const std::string& name : leftovers) WriteFile(temp_dir_ / name, "left");
    }
  }
}

TEST_F(ProfileTest, ExportWritesTheBuiltInBytesOverAnExistingFileAndReloadsAsTheCatalogue) {
  // The filler makes remains of the old file visible. An export that wrote over a longer file
  // without cutting it off would leave x's behind the profile.
  WriteFile(CustomProfilePath(), std::string(20000, 'x'));
  TDxProfile::ExportBuiltInProfile(CustomProfilePath());
  EXPECT_EQ(ReadFile(CustomProfilePath()), BuiltInProfileBytes());

  // Profile.ini now exists, so this load takes the custom path. The exported text must give the
  // same catalogue there as the built-in one does.
  TDxProfile profile;
  EXPECT_TRUE(profile.IsCustomProfile());
  EXPECT_EQ(profile.FileName(), CustomProfilePath());
  ExpectBuiltInCatalogue(profile);
}

// The result tells whether there was a file to delete. A missing file is an ordinary false and not
// an error, both at the start and after a successful deletion.
TEST_F(ProfileTest, DeleteRemovesTheCustomProfileOnlyWhenThereIsOne) {
  EXPECT_FALSE(TDxProfile::DeleteCustomProfile());
  WriteFile(CustomProfilePath(), "[A]\r\n");
  EXPECT_TRUE(TDxProfile::DeleteCustomProfile());
  EXPECT_FALSE(FileExists(CustomProfilePath()));
  EXPECT_FALSE(TDxProfile::DeleteCustomProfile());
}

TEST_F(ProfileTest, ACustomProfileThatCannotBeDeletedIsAnErrorNamingIt) {
  WriteFile(CustomProfilePath(), "[A]\r\n");
  const testing::UndeletableFile undeletable(CustomProfilePath());
  // Whether deletion can be blocked depends on the file system, so the test is skipped where it
  // cannot, instead of failing for a reason outside TDxProfile.
  if (!undeletable.made()) GTEST_SKIP() << "this file system cannot keep a file from being deleted";
  try {
    TDxProfile::DeleteCustomProfile();
    // Reached only if the call above returns without throwing.
    ADD_FAILURE() << "no error";
  } catch (const Error& error) {
    // Only the beginning is compared, up to the colon, because the text after it is not fixed by
    // this test.
    EXPECT_TRUE(std::string(error.what())
                    .starts_with("Cannot delete the custom profile " + CustomProfilePath() + ": "))
        << error.what();
  }
  EXPECT_TRUE(FileExists(CustomProfilePath()));
}

// The existence of the file decides, not its content: an empty Profile.ini gives a catalogue
// without components and no fallback to the built-in one.
TEST_F(ProfileTest, EmptyCustomProfileIsUsedAndKept) {
  WriteFile(CustomProfilePath(), "");
  {
    TDxProfile profile;
    EXPECT_TRUE(profile.IsCustomProfile());
    EXPECT_EQ(profile.FileName(), CustomProfilePath());
    EXPECT_TRUE(profile.Components().empty());
  }
  EXPECT_TRUE(FileExists(CustomProfilePath()));
}

TEST_F(ProfileTest, CustomProfileIsTakenAsWritten) {
  WriteFile(CustomProfilePath(),
            "; a user's catalogue\r\n"
            "[  ExpressBars  ]\r\n"
            "requiredpackages=dxBar,dclDxBar dxBar\r\n"
            "Color = red\r\n"
            "\r\n"
            "[Empty]\r\n"
            "[Quoted]\r\n"
            "OptionalPackages = \"My Pack\", Other\r\n"
            "OutdatedPackages =   \r\n"
            "[Empty]\r\n"
            "IsBase = 1\r\n");
  TDxProfile profile;
  const auto& components = profile.Components();
  // One entry for each section header, counting both [Empty] headers. The comment line and the
  // unknown key Color add nothing.
  ASSERT_EQ(components.size(), 4u);
  // The blanks inside the brackets are not part of the component name.
  EXPECT_EQ(components[0]->ComponentName(), "ExpressBars");
  // A comma and a blank both separate names, the key is found in any case, and a name given twice
  // stays twice: "dxBar,dclDxBar dxBar" gives three entries.
  EXPECT_EQ(components[0]->RequiredPackages(), (std::vector<std::string>{"dxBar", "dclDxBar", "dxBar"}));
  EXPECT_TRUE(components[0]->OptionalPackages().empty());
  EXPECT_FALSE(components[0]->IsBase());
  EXPECT_EQ(components[1]->ComponentName(), "Empty");
  // A key that is absent reads as an empty list, and an absent IsBase as false.
  EXPECT_TRUE(components[1]->RequiredPackages().empty());
  EXPECT_FALSE(components[1]->IsBase());
  // Quotes keep the blank inside a name, so "My Pack" is one package and not two.
  EXPECT_EQ(components[2]->OptionalPackages(), (std::vector<std::string>{"My Pack", "Other"}));
  EXPECT_TRUE(components[2]->OutdatedPackages().empty());
  // A section that stands twice is two entries; both read the keys by its
  // name, which finds its first part, so the IsBase of the second is not read.
  EXPECT_EQ(components[3]->ComponentName(), "Empty");
  EXPECT_FALSE(components[3]->IsBase());
}

// Section names match without regard to case. The third entry keeps its own spelling as its name
// but takes dxCore and IsBase = 1 from the first section, so dxCoreTwo and the optional x never
// appear.
TEST_F(ProfileTest, SectionThatStandsTwiceGivesTwoEntriesWithTheValuesOfItsFirstPart) {
  const std::string sections[] = {
      "[ExpressCore Library]\r\nRequiredPackages = dxCore\r\nIsBase = 1\r\n",
      "[ExpressBars]\r\nRequiredPackages = dxBar\r\n",
      "[EXPRESSCORE LIBRARY]\r\nRequiredPackages = dxCoreTwo\r\nOptionalPackages = x\r\n"};
  WriteFile(CustomProfilePath(), sections[0] + sections[1] + sections[2]);
  TDxProfile profile;
  const auto& components = profile.Components();
  // Guards the index into expected, which has exactly three elements.
  ASSERT_EQ(components.size(), 3u);
  const struct {
    const char* name;
    std::vector<std::string> required;
    bool is_base;
  } expected[] = {{"ExpressCore Library", {"dxCore"}, true},
                  {"ExpressBars", {"dxBar"}, false},
                  {"EXPRESSCORE LIBRARY", {"dxCore"}, true}};
  for (std::size_t i = 0; i < components.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(components[i]->ComponentName(), expected[i].name);
    EXPECT_EQ(components[i]->RequiredPackages(), expected[i].required);
    EXPECT_TRUE(components[i]->OptionalPackages().empty());
    EXPECT_EQ(components[i]->IsBase(), expected[i].is_base);
  }
}

// Hexadecimal and negative numbers count as integers, so 0X10 and -1 give true. Text that is not a
// whole number, such as yes or 1.0, gives false, as do an empty value and a missing key.
TEST_F(ProfileTest, IsBaseIsTrueForEveryIntegerButZero) {
  const struct {
    const char* line;
    bool is_base;
  } cases[] = {{"IsBase = 1", true}, {"IsBase = 0x1", true}, {"IsBase = 0X10", true}, {"IsBase = -1", true},
               {"ISBASE=2", true},   {"IsBase = 0", false},  {"IsBase = yes", false}, {"IsBase = 1.0", false},
               {"IsBase =", false},  {"Other = 1", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // Each round overwrites the same file, and the new profile below reads it afresh on
    // construction.
    WriteFile(CustomProfilePath(), std::string("[A]\r\n") + c.line + "\r\n");
    TDxProfile profile;
    ASSERT_EQ(profile.Components().size(), 1u);
    EXPECT_EQ(profile.Components()[0]->IsBase(), c.is_base);
  }
}

TEST_F(ProfileTest, TemporaryCopyThatCannotBeCreatedIsAnError) {
  // Replaces the fixture's override with a folder that is never created. There is no Profile.ini
  // either, so the constructor has to write its copy there and fails. The fixture's destructor
  // resets this override too.
  OverrideKnownFolder(KnownFolder::Temporary, temp_dir_ / "missing");
  EXPECT_THROW(TDxProfile(), Error);
}

}  // namespace
}  // namespace quaystone
