/*
 * Drives the component tree on a sandboxed machine with three IDEs and checks its cells, captions,
 * hints and painting against the installer behind it. The fixture prepares files and folders
 * first, then builds the registry, installer, host window and tree, each on top of the one before.
 * The tree stays empty until ChooseVendorFolder gives the installer a folder and has the tree read
 * it. Tests then send mouse, key and hint events to real cell positions and look at both the
 * installer's state and the shown value, since either could be wrong alone.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QHelpEvent>
#include <QProxyStyle>
#include <QStyleOptionHeader>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>
#include <QWidget>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "engine/dx_installer.h"
#include "platform/known_folders.h"
#include "platform/registry_file.h"
#include "sandbox/sandbox.h"
#include "support/temp_dir.h"
#include "ui/dx_quantum_tree_list.h"
#include "ui/dx_resource_module.h"
#include "ui/tree_cell_value.h"

namespace quaystone {
namespace {

// A catalogue of ten components whose states cover every case on the sandbox
// below: ExpressDataController and ExpressWizard Control are left out of the
// vendor tree (not found), so ExpressEditors Library and ExpressQuantumTreeList
// miss a component they need, and ExpressSpellChecker has no packages for
// Delphi 7 (not supported there). The first six entries are base components.
constexpr const char* kProfile = R"([ExpressCore Library]
RequiredPackages = dxCore, dcldxCore
IsBase = 1
[ExpressGDI+ Library]
RequiredPackages = dxGDIPlus
IsBase = 1
[XP Theme Manager]
RequiredPackages = dxTheme
IsBase = 1
[ExpressLibrary]
RequiredPackages = cxLibrary, dxHttpIndyRequest, dclcxLibrary, dcldxHttpIndyRequest
OptionalPackages = dcldxIconLibrary
IsBase = 1
[ExpressDataController]
RequiredPackages = cxData, cxADOAdapters, cxBDEAdapters, cxIBXAdapters, cxFireDACAdapters
IsBase = 1
[ExpressEditors Library]
RequiredPackages = cxEditors, dclcxEditors, dclcxEditorFieldLink
IsBase = 1
[ExpressNavBar]
RequiredPackages = dxNavBar, dxNavBarAdvancedCustomizeForm, dcldxNavBar
[ExpressQuantumTreeList]
RequiredPackages = cxTreeList, dclcxTreeList
[ExpressWizard Control]
RequiredPackages = dxWizardControl, dcldxWizardControl
[ExpressSpellChecker]
RequiredPackages = dxSpellChecker, dcldxSpellChecker
)";

// The order is that of kProfile. A value serves both as the row under the components root and as
// the index into the installer's component list, so a new profile entry needs its place here as
// well. Core to Editors are the base components, which the tests walk as a range.
enum Row { Core, GdiPlus, Theme, Library, DataController, Editors, NavBar, TreeList, Wizard, SpellChecker };
enum OptionRow { BrowsingPath, NativeLookAndFeel, Win64, CppBuilder, IDE64 };
// Columns: 0 is "Name", then Delphi 7, RAD Studio XE2, RAD Studio 10.2.
enum Column { NameColumn, D7, XE2, RS102 };
// The columns that stand for an IDE, without the name column.
constexpr int kIDEColumns[] = {D7, XE2, RS102};

// The value of a cell that shows no tick state: an unavailable cell, or a root whose rows are
// partly ticked.
constexpr TreeCellValue kNull = std::nullopt;

// Keeps events running while it waits, because a condition that depends on a timer could not
// become true otherwise. Gives up with false after three seconds.
bool WaitUntil(const std::function<bool()>& condition) {
  QElapsedTimer timer;
  timer.start();
  while (!condition()) {
    if (timer.elapsed() > 3000) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  return true;
}

class TreeListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SandboxOptions options;
    options.root = dir_ / "machine";
    options.omitted_components = {"ExpressDataController", "ExpressWizard Control"};
    sandbox_ = BuildSandbox(options);
    // Removing just the Delphi 7 packages makes the component unsupported in that IDE, while it
    // stays available in the other two. The ending is compared without the file extension.
    for (const auto& file :
         std::filesystem::directory_iterator(sandbox_.vendor_folder + "/ExpressSpellChecker/Packages")) {
      if (file.path().stem().string().ends_with("D7")) std::filesystem::remove(file.path());
    }
    // The profile goes where the Executable override points, and both overrides are set before the
    // installer exists, so it cannot pick up the real folders.
    testing::WriteFile(dir_ / "program/Profile.ini", kProfile);
    OverrideKnownFolder(KnownFolder::ApplicationData, sandbox_.app_data_folder);
    OverrideKnownFolder(KnownFolder::Executable, dir_ / "program");
    registry_ = OpenRegistryFile(sandbox_.registry_file);
    installer_ = std::make_unique<TDxInstaller>(*registry_);
    host_ = std::make_unique<QWidget>();
    host_->resize(1000, 700);
    // The tree gets plain pointers to the installer and the host, which therefore have to outlive
    // it.
    tree_ = std::make_unique<TDxQuantumTreeList>(installer_.get(), host_.get());
    host_->show();
    // Activation arriving after a hint was shown would close it at once.
    host_->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(host_.get()));
  }

  // Takes things down in the reverse order, so that the tree goes before the host and the
  // installer it points to. The overrides are set through a free function and do not end with the
  // fixture, so they are withdrawn by hand.
  void TearDown() override {
    tree_.reset();
    host_.reset();
    installer_.reset();
    OverrideKnownFolder(KnownFolder::ApplicationData, std::nullopt);
    OverrideKnownFolder(KnownFolder::Executable, std::nullopt);
  }

  // The folder has to be set before DispData, which fills the tree from the states the installer
  // has at that moment.
  void ChooseVendorFolder(bool hide_base = false) {
    installer_->SetInstallFileDir(sandbox_.vendor_folder);
    tree_->DispData(hide_base);
  }

  QTreeWidget& Widget() { return *tree_->TreeList(); }
  QTreeWidgetItem* ComponentRow(int row) { return tree_->ComponentsNode()->child(row); }
  QTreeWidgetItem* OptionRowItem(int row) { return tree_->OptionsNode()->child(row); }
  // Column 0 holds the names, so the IDEs are one off: D7 is column 1 and installation 0.
  TJclBorRADToolInstallation* IDEOf(int column) { return installer_->IDEs().Installations(column - 1); }
  // Reads the installer directly, past the tree. Changing a state through this leaves the tree
  // showing the old value until it reads it again, which some tests rely on.
  TDxComponent& Component(int column, int row) {
    return *installer_->GetComponents(IDEOf(column))->at(static_cast<std::size_t>(row));
  }

  // Scrolls first, as a row out of view has no position that a click could hit. The point is in
  // the viewport's coordinates, so events have to be sent to the viewport.
  QPoint CellCentre(QTreeWidgetItem* node, int column) {
    Widget().scrollToItem(node);
    return Widget().visualRect(Widget().indexFromItem(node, column)).center();
  }
  void Click(QTreeWidgetItem* node, int column) {
    QTest::mouseClick(Widget().viewport(), Qt::LeftButton, {}, CellCentre(node, column));
  }
  std::string Caption(int column) { return Widget().headerItem()->text(column).toStdString(); }

  // Asks for the hint of a cell as the mouse resting on it does; the shown
  // tool tip text, or nothing.
  std::optional<QString> HintAt(QTreeWidgetItem* node, int column) {
    // An earlier tip hides with a delay. Without this wait it could still be visible below and
    // pass for the hint of this cell.
    QToolTip::hideText();
    EXPECT_TRUE(WaitUntil([] { return !QToolTip::isVisible(); }));
    const QPoint pos = CellCentre(node, column);
    QHelpEvent event(QEvent::ToolTip, pos, Widget().viewport()->mapToGlobal(pos));
    QApplication::sendEvent(Widget().viewport(), &event);
    QApplication::processEvents();
    if (!QToolTip::isVisible()) return std::nullopt;
    return QToolTip::text();
  }

  // Declared first and so destroyed last, after the members that work on files inside it.
  testing::TempDir dir_;
  Sandbox sandbox_;
  std::unique_ptr<Registry> registry_;
  std::unique_ptr<TDxInstaller> installer_;
  std::unique_ptr<QWidget> host_;
  std::unique_ptr<TDxQuantumTreeList> tree_;
};

// Holds for both values of the hide flag: without a folder there are no columns either, not even
// the one for the names.
TEST_F(TreeListTest, StaysEmptyUntilAFolderIsChosen) {
  tree_->DispData(false);
  tree_->DispData(true);
  EXPECT_EQ(Widget().columnCount(), 0);
  EXPECT_EQ(Widget().topLevelItemCount(), 0);
  EXPECT_EQ(tree_->GetSelectedComponentCount(), 0);
}

TEST_F(TreeListTest, ShowsOneColumnPerIDEAndTheTwoRoots) {
  ChooseVendorFolder();
  ASSERT_EQ(Widget().columnCount(), 4);
  EXPECT_EQ(Caption(NameColumn), "Name");
  // Every available component starts ticked.
  EXPECT_EQ(Caption(D7), "Delphi 7 (5)");
  // Ten components less two not found (DataController, Wizard) and two missing a dependency
  // (Editors, TreeList) leave six. Delphi 7 also loses SpellChecker, which gives its five.
  EXPECT_EQ(Caption(XE2), "RAD Studio XE2 (6)");
  EXPECT_EQ(Caption(RS102), "RAD Studio 10.2 (6)");
  for (int column : kIDEColumns) {
    // The mask leaves out vertical alignment flags, which may be set as well.
    EXPECT_EQ(Widget().headerItem()->textAlignment(column) & Qt::AlignHCenter, Qt::AlignHCenter);
  }
  ASSERT_EQ(Widget().topLevelItemCount(), 2);
  EXPECT_EQ(Widget().topLevelItem(0), tree_->ComponentsNode());
  EXPECT_EQ(tree_->ComponentsNode()->text(0), "Components (10)");
  EXPECT_EQ(tree_->OptionsNode()->text(0), "Options (5)");
  EXPECT_TRUE(tree_->ComponentsNode()->isExpanded());
  EXPECT_TRUE(tree_->OptionsNode()->isExpanded());
  EXPECT_EQ(ComponentRow(SpellChecker)->text(0), "ExpressSpellChecker");
  const char* options[] = {"Add Browsing Path", "Use Native Look and Feel as Default",
                           "Compile Win64 Library", "Install to C++Builder", "Install to the 64-bit IDE"};
  for (int row = 0; row < 5; ++row) EXPECT_EQ(OptionRowItem(row)->text(0), options[row]);
  // The total adds up the IDE columns, so a component ticked in all three counts three times.
  EXPECT_EQ(tree_->GetSelectedComponentCount(), 5 + 6 + 6);
}

// Every state and option, in every IDE column: the value, the editor item and
// whether a click may change it.
TEST_F(TreeListTest, CellsMirrorStatesAndOptions) {
  ChooseVendorFolder();
  // A component the user unticked shows unticked after a rebuild.
  Component(XE2, NavBar).SetState(dxcsNotInstall);
  tree_->DispData(false);
  const TDxResourceModule& resources = tree_->Resources();

  struct Case {
    QTreeWidgetItem* node;
    int column;
    TreeCellValue value;
    // Compared by address below: the tree must hand out this very item of its resource module, not
    // an equal one.
    const CheckBoxCell* item;
  };
  const Case cases[] = {
      {ComponentRow(Core), D7, true, &resources.CheckBoxItem},
      {ComponentRow(NavBar), XE2, false, &resources.CheckBoxItem},
      {ComponentRow(NavBar), RS102, true, &resources.CheckBoxItem},
      {ComponentRow(DataController), D7, kNull, &resources.NotFoundItem},
      {ComponentRow(Wizard), RS102, kNull, &resources.NotFoundItem},
      {ComponentRow(Editors), XE2, kNull, &resources.MissingItem},
      {ComponentRow(TreeList), RS102, kNull, &resources.MissingItem},
      {ComponentRow(SpellChecker), D7, kNull, &resources.NotSupportedItem},
      {ComponentRow(SpellChecker), XE2, true, &resources.CheckBoxItem},
      {OptionRowItem(BrowsingPath), D7, true, &resources.CheckBoxItem},
      {OptionRowItem(NativeLookAndFeel), XE2, true, &resources.CheckBoxItem},
      {OptionRowItem(Win64), D7, kNull, &resources.NotSupportedItem},
      {OptionRowItem(Win64), XE2, kNull, &resources.NotSupportedItem},
      {OptionRowItem(Win64), RS102, false, &resources.CheckBoxItem},
      {OptionRowItem(CppBuilder), D7, kNull, &resources.NotSupportedItem},
      {OptionRowItem(CppBuilder), XE2, kNull, &resources.NotSupportedItem},
      {OptionRowItem(CppBuilder), RS102, false, &resources.CheckBoxItem},
      {OptionRowItem(IDE64), RS102, kNull, &resources.NotSupportedItem},
      {tree_->ComponentsNode(), XE2, kNull, &resources.CheckBoxItem},
      {tree_->OptionsNode(), D7, true, &resources.CheckBoxItem},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node->text(0).toStdString() + " in column " + std::to_string(c.column));
    EXPECT_EQ(CellValue(*c.node, c.column), c.value);
    EXPECT_EQ(&tree_->ColumnGetEditProperties(c.column, c.node), c.item);
    // Items with a glyph are the read-only ones; the check box item has none and can be edited.
    EXPECT_EQ(c.item->read_only, !c.item->glyph.isNull());
    Widget().setCurrentItem(c.node, c.column);
    const bool root = c.node->parent() == nullptr;
    // A root can be edited even without a value. The components root in XE2 has none because
    // NavBar is unticked among ticked rows, and a click must still be able to settle it. An
    // ordinary row without a value is unavailable and stays locked.
    EXPECT_EQ(tree_->TreeListEditing(c.column), root || c.value.has_value());
  }
  // The three glyphs differ from one another.
  const QImage not_found = resources.NotFoundItem.glyph.pixmap(16, 16).toImage();
  // Icons have no comparison of their own, so they are drawn at one size and compared as images.
  EXPECT_NE(not_found, resources.NotSupportedItem.glyph.pixmap(16, 16).toImage());
  EXPECT_NE(not_found, resources.MissingItem.glyph.pixmap(16, 16).toImage());
}

TEST_F(TreeListTest, ClicksOnUnavailableCellsChangeNothing) {
  ChooseVendorFolder();
  // One cell of each kind that exists in the sandbox besides not found: unsupported component,
  // missing dependency and unsupported option.
  Click(ComponentRow(SpellChecker), D7);
  Click(ComponentRow(Editors), RS102);
  Click(OptionRowItem(Win64), XE2);
  EXPECT_EQ(Component(D7, SpellChecker).State(), dxcsNotSupported);
  EXPECT_EQ(Component(RS102, Editors).State(), dxcsMissing);
  EXPECT_EQ(CellValue(*ComponentRow(SpellChecker), D7), kNull);
  EXPECT_FALSE(installer_->GetOptions(IDEOf(XE2)).Contains(dxioCompileWin64Library));
  EXPECT_EQ(CellValue(*OptionRowItem(Win64), XE2), kNull);
}

// A click writes the state through SetState, which carries it to the
// components that depend on it; only the clicked column is read again.
TEST_F(TreeListTest, ClickPropagatesThroughDependenciesInItsColumnOnly) {
  ChooseVendorFolder();
  // Changed behind the tree's back: a refresh of the XE2 column would show it.
  Component(XE2, NavBar).SetState(dxcsNotInstall);

  Click(ComponentRow(Core), RS102);
  // These are the six components available in this IDE. All of them depend on the core, directly
  // or through others, so unticking it empties the column.
  for (int row : {Core, GdiPlus, Theme, Library, NavBar, SpellChecker}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(Component(RS102, row).State(), dxcsNotInstall);
    EXPECT_EQ(CellValue(*ComponentRow(row), RS102), false);
    // Holds for SpellChecker too, whose state in Delphi 7 is not supported rather than not
    // installed.
    EXPECT_NE(Component(D7, row).State(), dxcsNotInstall) << "another IDE changed";
  }
  EXPECT_EQ(Caption(RS102), "RAD Studio 10.2 (0)");
  EXPECT_EQ(CellValue(*tree_->ComponentsNode(), RS102), false);
  // The installer already has NavBar unticked here, so a cell that still says true proves that the
  // column was not read again.
  EXPECT_EQ(CellValue(*ComponentRow(NavBar), XE2), true) << "the XE2 column was refreshed";
  EXPECT_EQ(Caption(XE2), "RAD Studio XE2 (6)");

  // Ticking a component ticks what it needs, and nothing else.
  Click(ComponentRow(NavBar), RS102);
  for (int row : {Core, GdiPlus, Theme, Library, NavBar})
    EXPECT_EQ(Component(RS102, row).State(), dxcsInstall);
  EXPECT_EQ(Component(RS102, SpellChecker).State(), dxcsNotInstall);
  EXPECT_EQ(Caption(RS102), "RAD Studio 10.2 (5)");
  // Five of six available rows are ticked, so the root is undetermined.
  EXPECT_EQ(CellValue(*tree_->ComponentsNode(), RS102), kNull);

  // The space key toggles the focused cell like a click.
  Widget().setFocus();
  Widget().setCurrentItem(ComponentRow(SpellChecker), RS102);
  QTest::keyClick(Widget().viewport(), Qt::Key_Space);
  EXPECT_EQ(Component(RS102, SpellChecker).State(), dxcsInstall);
  EXPECT_EQ(Caption(RS102), "RAD Studio 10.2 (6)");
  // The XE2 column still shows what it showed before the change behind its back.
  EXPECT_EQ(tree_->GetSelectedComponentCount(), 5 + 6 + 6);
}

TEST_F(TreeListTest, ComponentsRootTicksAndUnticksItsAvailableRows) {
  ChooseVendorFolder();
  // One of the five available rows goes off, which leaves the root undetermined for the next
  // click.
  Click(ComponentRow(NavBar), D7);
  ASSERT_EQ(CellValue(*tree_->ComponentsNode(), D7), kNull);
  // An undetermined root counts as unticked before the click: the click ticks.
  Click(tree_->ComponentsNode(), D7);
  EXPECT_EQ(Component(D7, NavBar).State(), dxcsInstall);
  EXPECT_EQ(CellValue(*tree_->ComponentsNode(), D7), true) << "ticked although some rows are unavailable";
  Click(tree_->ComponentsNode(), D7);
  // Checks for "not ticked" rather than "unticked", because unavailable rows keep a state of their
  // own.
  for (int row = Core; row <= SpellChecker; ++row) EXPECT_NE(Component(D7, row).State(), dxcsInstall);
  // Unticking through the root must not overwrite the reason why a row is unavailable.
  EXPECT_EQ(Component(D7, SpellChecker).State(), dxcsNotSupported);
  EXPECT_EQ(CellValue(*tree_->ComponentsNode(), D7), false);
  EXPECT_EQ(Caption(D7), "Delphi 7 (0)");
  EXPECT_EQ(Caption(XE2), "RAD Studio XE2 (6)");
}

TEST_F(TreeListTest, HiddenBaseComponentsKeepTheirStateAndAreNotCounted) {
  ChooseVendorFolder(/*hide_base=*/true);
  // Hidden rows stay in the tree, so the row numbers remain valid for the visible ones.
  for (int row = Core; row <= Editors; ++row) EXPECT_TRUE(ComponentRow(row)->isHidden());
  EXPECT_FALSE(ComponentRow(NavBar)->isHidden());
  EXPECT_EQ(tree_->ComponentsNode()->text(0), "Components (4)");
  EXPECT_EQ(tree_->OptionsNode()->text(0), "Options (5)");
  // Of the four visible rows, Wizard is not found and TreeList misses a dependency, which leaves
  // NavBar and SpellChecker. In Delphi 7 just NavBar is left.
  EXPECT_EQ(Caption(RS102), "RAD Studio 10.2 (2)");
  EXPECT_EQ(tree_->GetSelectedComponentCount(), 1 + 2 + 2);

  // The root applies to visible rows only: the hidden base components stay.
  Click(tree_->ComponentsNode(), RS102);
  EXPECT_EQ(Component(RS102, NavBar).State(), dxcsNotInstall);
  EXPECT_EQ(Component(RS102, SpellChecker).State(), dxcsNotInstall);
  EXPECT_EQ(Component(RS102, Core).State(), dxcsInstall);
  EXPECT_EQ(Caption(RS102), "RAD Studio 10.2 (0)");
  EXPECT_EQ(CellValue(*tree_->ComponentsNode(), RS102), false);
  // The installer still counts the four hidden base components that are ticked, while the caption
  // shows 0. An installation would include them.
  EXPECT_EQ(installer_->GetInstallComponentCount(IDEOf(RS102)), 4);
  EXPECT_EQ(tree_->GetSelectedComponentCount(), 1 + 2);

  // Shown again, the same selection; unticking the core unticks everything.
  tree_->DispData(false);
  EXPECT_EQ(CellValue(*ComponentRow(Core), RS102), true);
  EXPECT_EQ(Caption(RS102), "RAD Studio 10.2 (4)");
  Click(ComponentRow(Core), RS102);
  // SpellChecker and NavBar were off already; the three other base components go with the core
  // they depend on.
  EXPECT_EQ(installer_->GetInstallComponentCount(IDEOf(RS102)), 0);

  // Hidden again: ticking a visible component ticks the hidden ones it needs.
  tree_->DispData(true);
  Click(ComponentRow(NavBar), RS102);
  for (int row : {Core, GdiPlus, Theme, Library}) EXPECT_EQ(Component(RS102, row).State(), dxcsInstall);
  // Five components are ticked in the installer, but four of them are hidden and so left out of
  // the caption.
  EXPECT_EQ(Caption(RS102), "RAD Studio 10.2 (1)");
  // NavBar is ticked and SpellChecker is not, so the visible rows alone make the root
  // undetermined.
  EXPECT_EQ(CellValue(*tree_->ComponentsNode(), RS102), kNull);
}

TEST_F(TreeListTest, OptionsRootSummarisesAndSetsTheIDEsOptions) {
  ChooseVendorFolder();
  // The defaults: ticked where the other two options are unavailable.
  EXPECT_EQ(CellValue(*tree_->OptionsNode(), D7), true);
  // Win64 and C++Builder are available in this IDE but start unticked, next to two ticked options.
  EXPECT_EQ(CellValue(*tree_->OptionsNode(), RS102), kNull);

  Click(tree_->OptionsNode(), RS102);
  const TDxInstallOptions all{dxioAddBrowsingPath, dxioNativeLookAndFeel, dxioCompileWin64Library,
                              dxioInstallToCppBuilder};
  EXPECT_EQ(installer_->GetOptions(IDEOf(RS102)), all);
  // The fifth option, for the 64-bit IDE, is left out: it is not supported here, and the root is
  // ticked without it.
  for (int row = 0; row < 4; ++row) EXPECT_EQ(CellValue(*OptionRowItem(row), RS102), true);
  EXPECT_EQ(CellValue(*tree_->OptionsNode(), RS102), true);

  // The root starts ticked here, so the first click clears both options and the second sets them
  // again. The unsupported ones must not be added on the way.
  Click(tree_->OptionsNode(), D7);
  EXPECT_TRUE(installer_->GetOptions(IDEOf(D7)).Empty());
  EXPECT_EQ(CellValue(*OptionRowItem(Win64), D7), kNull);
  EXPECT_EQ(CellValue(*tree_->OptionsNode(), D7), false);
  Click(tree_->OptionsNode(), D7);
  EXPECT_EQ(installer_->GetOptions(IDEOf(D7)),
            (TDxInstallOptions{dxioAddBrowsingPath, dxioNativeLookAndFeel}));

  Click(OptionRowItem(BrowsingPath), RS102);
  EXPECT_FALSE(installer_->GetOptions(IDEOf(RS102)).Contains(dxioAddBrowsingPath));
  EXPECT_EQ(CellValue(*tree_->OptionsNode(), RS102), kNull);
  // The clicks in the other two columns must leave this IDE's options at their defaults.
  EXPECT_EQ(installer_->GetOptions(IDEOf(XE2)),
            (TDxInstallOptions{dxioAddBrowsingPath, dxioNativeLookAndFeel}));
  EXPECT_EQ(tree_->OptionsNode()->text(0), "Options (5)");
  // Options are not components.
  EXPECT_EQ(Caption(RS102), "RAD Studio 10.2 (6)");
}

TEST_F(TreeListTest, HintsExplainUnavailableCellsOnly) {
  ChooseVendorFolder();
  struct Case {
    QTreeWidgetItem* node;
    int column;
    // A null caption expects no hint at all. Such cases cover check boxes, an undetermined root
    // and the name column, even in a row that has hints elsewhere.
    const char* caption;  // none: no hint
    const char* text;
  };
  const Case cases[] = {
      {ComponentRow(Wizard), XE2, "Not Found", "Component installation file is not found."},
      {ComponentRow(SpellChecker), D7, "Not Supported", "Component does not support the current IDE."},
      {ComponentRow(TreeList), RS102, "Missing Components", "Dependent components are missing."},
      {OptionRowItem(CppBuilder), XE2, "Not Supported", "Current IDE does not support this option."},
      {ComponentRow(NavBar), D7, nullptr, nullptr},
      {OptionRowItem(BrowsingPath), RS102, nullptr, nullptr},
      {tree_->ComponentsNode(), RS102, nullptr, nullptr},  // undetermined
      {ComponentRow(Wizard), NameColumn, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.node->text(0).toStdString() + " in column " + std::to_string(c.column));
    const std::optional<QString> hint = HintAt(c.node, c.column);
    if (c.caption == nullptr) {
      // The message is built when the check fails, and then there is a hint to read.
      EXPECT_FALSE(hint.has_value()) << hint->toStdString();
      continue;
    }
    ASSERT_TRUE(hint.has_value());
    EXPECT_TRUE(hint->contains(c.caption)) << hint->toStdString();
    EXPECT_TRUE(hint->contains(c.text)) << hint->toStdString();
    EXPECT_FALSE(hint->contains('|'));
    EXPECT_TRUE(tree_->Resources().HintCaptionFont().bold());
    EXPECT_FALSE(tree_->Resources().HintTextFont().bold());
    EXPECT_EQ(tree_->Resources().HintTextFont().family(), host_->font().family());
  }

  // Requests for any other control are refused.
  QWidget other;
  QString caption;
  QString text;
  // Starts as true, so that a false afterwards must come from the handler. The position is that of
  // a cell with a hint, which leaves the foreign control as the reason for the refusal.
  bool can_show = true;
  tree_->Resources().HintStyleControllerShowHintEx(
      caption, text, can_show, HintRequest{&other, CellCentre(ComponentRow(Wizard), XE2)});
  EXPECT_FALSE(can_show);
}

// A folder without any of the vendor's sources: nothing can be installed.
TEST_F(TreeListTest, ForeignFolderShowsEveryComponentNotFound) {
  installer_->SetInstallFileDir(dir_ / "machine");
  tree_->DispData(false);
  for (int column : kIDEColumns) {
    SCOPED_TRACE(column);
    for (int row = Core; row <= SpellChecker; ++row) {
      EXPECT_EQ(CellValue(*ComponentRow(row), column), kNull);
      EXPECT_EQ(&tree_->ColumnGetEditProperties(column, ComponentRow(row)), &tree_->Resources().NotFoundItem);
    }
    // With no available row the root counts as unticked, not as undetermined.
    EXPECT_EQ(CellValue(*tree_->ComponentsNode(), column), false);
    EXPECT_TRUE(Caption(column).ends_with(" (0)")) << Caption(column);
  }
  EXPECT_EQ(tree_->GetSelectedComponentCount(), 0);
  // The click asks for everything to be ticked, but there is nothing to tick: the count stays at 0
  // and the root goes back to unticked.
  Click(tree_->ComponentsNode(), RS102);
  EXPECT_EQ(installer_->GetInstallComponentCount(IDEOf(RS102)), 0);
  EXPECT_EQ(CellValue(*tree_->ComponentsNode(), RS102), false);
}

// Records the captions that the header's style is asked to draw, and whether
// each fits the room it is given.
class HeaderLabelRecorder : public QProxyStyle {
 public:
  struct Label {
    QString text;
    bool fits = false;
  };

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    // The cast gives null for an option of another type, and other elements of the header come
    // through here too, so both are checked before anything is recorded.
    if (const auto* header = qstyleoption_cast<const QStyleOptionHeader*>(option);
        element == CE_HeaderLabel && header != nullptr) {
      labels[header->section] = {header->text,
                                 header->fontMetrics.horizontalAdvance(header->text) <= header->rect.width()};
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }

  // Keyed by column, with a later paint replacing an earlier one. It is mutable because
  // drawControl is const in the base class.
  mutable std::map<int, Label> labels;
};

TEST_F(TreeListTest, ANarrowIDEColumnShortensItsCaptionAndShowsTheWholeOneAsATip) {
  ChooseVendorFolder();
  QHeaderView* header = Widget().header();
  HeaderLabelRecorder recorder;
  header->setStyle(&recorder);
  const struct {
    int width;
    bool whole;
  } cases[] = {{1400, true}, {360, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    host_->resize(c.width, 700);
    // Lets the new width reach the columns before the header is painted.
    QApplication::processEvents();
    // Drops what was painted at the former width or during the resize, so that the labels below
    // come from the grab alone.
    recorder.labels.clear();
    // The picture is not used: grabbing makes the header paint at once, which fills the recorder.
    header->grab();
    for (int column : kIDEColumns) {
      SCOPED_TRACE(Caption(column));
      ASSERT_EQ(recorder.labels.count(column), 1u);
      const HeaderLabelRecorder::Label& label = recorder.labels.at(column);
      // The label must fit at both widths. At 1400 it is the whole caption, at 360 a shortened one
      // that ends in an ellipsis.
      EXPECT_TRUE(label.fits) << label.text.toStdString();
      EXPECT_EQ(label.text.toStdString() == Caption(column), c.whole) << label.text.toStdString();
      if (!c.whole) {
        EXPECT_TRUE(label.text.endsWith(QChar(0x2026))) << label.text.toStdString();
      }
    }
  }

  QToolTip::hideText();
  // The middle of the column, in the viewport's coordinates. The columns are still narrow from the
  // last case, so the tip is the one place with the full caption.
  const QPoint pos(header->sectionViewportPosition(RS102) + header->sectionSize(RS102) / 2,
                   header->height() / 2);
  QHelpEvent event(QEvent::ToolTip, pos, header->viewport()->mapToGlobal(pos));
  QApplication::sendEvent(header->viewport(), &event);
  EXPECT_TRUE(QToolTip::isVisible());
  EXPECT_EQ(QToolTip::text().toStdString(), Caption(RS102));
  // The recorder ends with this test while the header lives on until TearDown, so the header has
  // to let go of it first.
  header->setStyle(nullptr);
}

TEST_F(TreeListTest, TheCellThatAClickMadeCurrentShowsTheFocus) {
  ChooseVendorFolder();
  // A glyph cell (a click changes nothing), a check box cell and a name cell.
  const struct {
    Row row;
    int column;
  } cases[] = {{Wizard, XE2}, {NavBar, D7}, {NavBar, NameColumn}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "row " << c.row << ", column " << c.column);
    QTreeWidgetItem* node = ComponentRow(c.row);
    Click(node, c.column);
    ASSERT_EQ(Widget().currentItem(), node);
    ASSERT_EQ(Widget().currentColumn(), c.column);
    ASSERT_TRUE(Widget().hasFocus());
    // One rectangle serves for both pictures, so they show the same cell.
    const QRect cell = Widget().visualRect(Widget().indexFromItem(node, c.column));
    const QImage focused = Widget().viewport()->grab(cell).toImage();
    // Moves the current cell away without a click. A tick that the click changed is the same in
    // both pictures, so what differs is the mark of the current cell.
    Widget().setCurrentItem(ComponentRow(Core), NameColumn);
    const QImage elsewhere = Widget().viewport()->grab(cell).toImage();
    EXPECT_NE(focused, elsewhere);
  }
}

}  // namespace
}  // namespace quaystone
