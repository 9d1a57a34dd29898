#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDesktopServices>
#include <QFontDatabase>
#include <QLabel>
#include <QProcess>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTreeWidget>
#include <filesystem>

#include "catalogue/dx_profile.h"
#include "main_form_driver.h"
#include "ui/dx_action_button.h"
#include "ui/dx_progress_form.h"
#include "ui/dx_quantum_tree_list.h"
#include "ui_sandbox.h"
#include "util/app_version.h"
#include "util/resource_export.h"

namespace quaystone {
namespace {

using testing::ChooseInFolderDialog;
using testing::ChooseInstallFileDir;
using testing::LogLines;
using testing::MessageSeen;
using testing::ModalAnswerer;
using testing::PressInMessageBox;
using testing::UiSandbox;

// The IDEs that a run's step events named, in the order they first appear.
class RunRecorder {
 public:
  explicit RunRecorder(TDxInstaller& installer) {
    TDxUpdateProgressEvent forward = installer.OnUpdateProgress();
    installer.SetOnUpdateProgress([this, forward](TJclBorRADToolInstallation* IDE,
                                                  const TDxComponentProfile* Component,
                                                  const std::string& Task, const std::string& Target) {
      if (ides.empty() || ides.back() != IDE) ides.push_back(IDE);
      if (on_step) on_step(Task);
      forward(IDE, Component, Task, Target);
    });
  }
  TDxIDEArray ides;
  std::function<void(const std::string& Task)> on_step;
};

TEST(FormFont, FallsBackToTahomaWithoutSegoeUI) {
  const struct {
    QStringList installed;
    const char* expected;
  } cases[] = {
      {{"Arial", "Segoe UI"}, "Segoe UI"}, {{"segoe ui"}, "Segoe UI"}, {{"Arial"}, "Tahoma"}, {{}, "Tahoma"}};
  for (const auto& c : cases)
    EXPECT_EQ(GetFormFontName(c.installed), c.expected) << c.installed.join(",").toStdString();
}

class MainFormTest : public ::testing::Test {
 protected:
  explicit MainFormTest(bool small_profile = true) : machine_({}, small_profile) {}
  void SetUp() override {
    form_ = std::make_unique<TMainForm>(machine_.registry());
    form_->show();
  }
  void TearDown() override { form_.reset(); }

  TDxIDEs& IDEs() { return form_->Installer().IDEs(); }
  TJclBorRADToolInstallation* IDE(int index) { return IDEs().Installations(index); }
  void ChooseVendorFolder() { ChooseInstallFileDir(*form_, answerer_, machine_.sandbox().vendor_folder); }
  // Every component of the IDE set to State (unavailable ones stay as they are).
  void SetAllStates(int ide, TDxComponentState state) {
    for (auto& component : *form_->Installer().GetComponents(IDE(ide))) component->SetState(state);
  }

  UiSandbox machine_;
  ModalAnswerer answerer_;
  std::unique_ptr<TMainForm> form_;
};

TEST_F(MainFormTest, StartsOnTheInstallPageWithTheIDEsAndProfileShown) {
  EXPECT_EQ(form_->windowTitle(), "Quaystone");
  EXPECT_EQ(form_->LblAppName->text(), "Quaystone");
  EXPECT_EQ(form_->ProgressForm().windowTitle(), "Quaystone");
  EXPECT_EQ(form_->LblVersion->text().toStdString(), GetAppVersionText());
  EXPECT_EQ(form_->PageFuns->currentWidget(), form_->TabInstall);
  EXPECT_TRUE(form_->BtnRun->isVisible());
  EXPECT_EQ(form_->BtnRun->text(), "&Install");
  EXPECT_TRUE(form_->EditInstallFileDir->text().isEmpty());
  EXPECT_TRUE(form_->EditVersion->text().isEmpty());
  EXPECT_EQ(form_->TreeList().TreeList()->columnCount(), 0);
  EXPECT_EQ(form_->TreeList().TreeList()->topLevelItemCount(), 0);

  ASSERT_EQ(form_->IDEListView->topLevelItemCount(), IDEs().Count());
  for (int i = 0; i < IDEs().Count(); ++i) {
    EXPECT_EQ(form_->IDEListView->topLevelItem(i)->text(0).toStdString(), IDE(i)->Name());
    EXPECT_EQ(form_->IDEListView->topLevelItem(i)->checkState(0), Qt::Unchecked);
  }
  EXPECT_EQ(form_->LblCurrentProfile->text(), "Current Profile: <Custom>");
  EXPECT_EQ(form_->BtnProfile->text(), "Delete Custom Profile");

  EXPECT_EQ(form_->LinkDownApp->text(),
            "<a href=\"https://quaystone.example.org/download\">https://quaystone.example.org/download</a>");
  EXPECT_EQ(form_->LinkEmail->text(),
            "<a href=\"mailto:feedback@quaystone.example.org\">feedback@quaystone.example.org</a>");

  // The change log is the program's "Readme" text, and its temporary copy is gone.
  const std::string readme = machine_.dir() / "readme.txt";
  ExportResourceToFile(readme, "Readme", "TXT");
  EXPECT_EQ(form_->MemoReadme->toPlainText(),
            QString::fromStdString(testing::ReadFile(readme)).replace("\r\n", "\n"));
  EXPECT_FALSE(form_->MemoReadme->toPlainText().isEmpty());
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(machine_.temp_folder())) {
    if (entry.path().filename().string().starts_with("Readme")) left.push_back(entry.path().string());
  }
  EXPECT_TRUE(left.empty());
}

TEST_F(MainFormTest, WindowsUseTheDesignedFontOrItsFallback) {
  const QString expected = GetFormFontName(QFontDatabase::families());
  EXPECT_EQ(form_->font().family(), expected);
  EXPECT_EQ(form_->font().pointSize(), 9);
  EXPECT_EQ(form_->EditInstallFileDir->font().family(), expected);
  EXPECT_EQ(form_->ProgressForm().font().family(), expected);
  EXPECT_EQ(form_->ProgressForm().ProgressLogs->font().family(), expected);
  // The title keeps its own font.
  EXPECT_EQ(form_->LblAppName->font().family(), "Tahoma");
  EXPECT_TRUE(form_->LblAppName->font().bold());
  EXPECT_EQ(form_->LblAppName->font().pixelSize(), 21);
}

TEST_F(MainFormTest, ChoosingTheFolderShowsItsVersionAndBuildsTheTree) {
  ChooseVendorFolder();
  EXPECT_EQ(form_->EditInstallFileDir->text().toStdString(), machine_.sandbox().vendor_folder);
  EXPECT_EQ(form_->EditVersion->text(), "16.1.4");
  EXPECT_EQ(form_->TreeList().TreeList()->columnCount(), 1 + IDEs().Count());
  EXPECT_EQ(form_->TreeList().ComponentsNode()->text(0), "Components (5)");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_TRUE(answerer_.AllAnswered());
}
}  // namespace
}  // namespace quaystone
