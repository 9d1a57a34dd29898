#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

// The windows need an application object; tests run without a display unless
// QT_QPA_PLATFORM names one.
int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
