#include "ui/application_start.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "ui/dx_form.h"
#include "ui/dx_resource_module.h"

namespace quaystone {
namespace {

TEST(ApplicationStart, TheTitleIsQuaystoneWithoutADisplayNameForQtToAppend) {
  InitialApplication();
  EXPECT_EQ(ApplicationTitle(), "Quaystone");
  // Once a display name is set, Qt appends it to the title of every window,
  // message boxes included. While none is set, the display name follows the
  // application's name.
  const QString name = QCoreApplication::applicationName();
  QCoreApplication::setApplicationName("another name");
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), "another name");
  QCoreApplication::setApplicationName(name);
}

TEST(ApplicationStart, TheApplicationIconIsSetAndShowsInTheHints) {
  InitialApplication();
  EXPECT_FALSE(QApplication::windowIcon().isNull());
  const TDxResourceModule resources;
  EXPECT_TRUE(
      resources.HintMarkup("Not Found", "Component installation file is not found.").contains("<img"));
}

}  // namespace
}  // namespace quaystone
