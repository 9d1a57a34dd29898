#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/error_boxes.h"

// The windows need an application object; tests run without a display unless
// QT_QPA_PLATFORM names one. A platform plugin that cannot be loaded ends the
// run with Qt's message instead of a box waiting for a click (Windows).
// QUAYSTONE_TEST_FONT_DIR, when not empty, gives the offscreen plugin its
// fonts where it reads them from a folder (Windows) rather than from the
// system's font configuration.
int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (*QUAYSTONE_TEST_FONT_DIR != '\0' && std::getenv("QT_QPA_FONTDIR") == nullptr)
    setenv("QT_QPA_FONTDIR", QUAYSTONE_TEST_FONT_DIR, 1);
  quaystone::EndProgramOnErrorBoxes();
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
