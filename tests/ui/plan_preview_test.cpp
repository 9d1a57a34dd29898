/*
 * Drives the main form on a sandbox machine and reads the plan that its preview buttons show for
 * an install and for an uninstall. Both tests choose the install folder first, then go through
 * PreviewText, which queues an answer in answerer_ and clicks. The answer copies the plan out of
 * the modal preview and closes it. A snapshot of the sandbox's tree on either side of the click
 * shows that previewing alters no file there.
 */
#include "ui/plan_preview.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <filesystem>
#include <map>

#include "main_form_driver.h"
#include "support/whole_tree.h"
#include "ui_sandbox.h"

namespace quaystone {
namespace {

using testing::ChooseInstallFileDir;
using testing::ModalAnswerer;
using testing::UiSandbox;
using testing::WholeTree;

class PlanPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    form_ = std::make_unique<TMainForm>(machine_.registry());
    form_->show();
  }
  void TearDown() override { form_.reset(); }

  // Clicks the button and answers the preview with its text, closing it.
  QString PreviewText(QPushButton* button) {
    QString text;
    // The answer has to be queued before the click, because the preview is answered while the
    // click is still waiting. A modal window of another type is closed too, and the text stays
    // empty.
    answerer_.Then([&](QWidget* modal) {
      auto* preview = qobject_cast<PlanPreviewForm*>(modal);
      if (preview) text = preview->memo_plan->toPlainText();
      modal->close();
    });
    button->click();
    return text;
  }
  TJclBorRADToolInstallation* IDE(int index) { return form_->Installer().IDEs().Installations(index); }
  const std::string& Vendor() const { return machine_.sandbox().vendor_folder; }

  UiSandbox machine_;
  ModalAnswerer answerer_;
  std::unique_ptr<TMainForm> form_;
};

TEST_F(PlanPreviewTest, InstallPreviewShowsThePlanAndChangesNothing) {
  ChooseInstallFileDir(*form_, answerer_, Vendor());
  // Taken after the folder is chosen, so whatever that step writes does not count against the
  // preview.
  const auto before = WholeTree(machine_.sandbox().root);
  const QString text = PreviewText(form_->btn_preview_install);
  EXPECT_TRUE(WholeTree(machine_.sandbox().root) == before);
  // PreviewText queued one of the two answers; the other was used up while choosing the folder.
  EXPECT_EQ(answerer_.Answered(), 2);
  EXPECT_EQ(answerer_.Unexpected(), 0);
  EXPECT_TRUE(text.contains("== Delphi 7: install\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("  Win32 > dcldxCoreD7 in the IDE (Known Packages)\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("DXVCL: " + QString::fromStdString(Vendor()))) << text.toStdString();
}

TEST_F(PlanPreviewTest, UninstallPageShowsWhereEachIDEIsInstalledFromAndItsPlan) {
  ChooseInstallFileDir(*form_, answerer_, Vendor());
  // As an install leaves it; the page reads it when it is shown.
  SetIDEEnvironmentVariable(*IDE(0), "DXVCL", Vendor());
  form_->PageFuns->setCurrentWidget(form_->tab_uninstall);
  EXPECT_EQ(form_->IDEListView->topLevelItem(0)->text(1).toStdString(), "Installed from " + Vendor());
  EXPECT_EQ(form_->IDEListView->topLevelItem(1)->text(1), "Not installed");

  // No answer is queued at this point, so a preview that did open would be closed by the answerer
  // and raise Unexpected().
  form_->btn_preview_uninstall->click();  // nothing ticked: no preview
  EXPECT_EQ(answerer_.Unexpected(), 0);
  form_->IDEListView->topLevelItem(0)->setCheckState(0, Qt::Checked);
  const auto before = WholeTree(machine_.sandbox().root);
  const QString text = PreviewText(form_->btn_preview_uninstall);
  EXPECT_TRUE(WholeTree(machine_.sandbox().root) == before);
  EXPECT_TRUE(text.startsWith("== " + QString::fromStdString(IDE(0)->Name()) + ": uninstall\n"))
      << text.toStdString();
  EXPECT_TRUE(text.contains("  DXVCL deleted (it was " + QString::fromStdString(Vendor()) + ")"))
      << text.toStdString();
}

}  // namespace
}  // namespace quaystone
