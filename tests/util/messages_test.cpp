/*
 * Shows one message with a handler installed and one without, and checks that each reaches only
 * its own destination.
 */
#include "util/messages.h"

#include <gtest/gtest.h>

#include <vector>

namespace quaystone {
namespace {

TEST(MessagesTest, GoesToTheInstalledHandlerElseToStandardOutput) {
  std::vector<std::string> shown;
  SetInformationHandler([&](const std::string& text) { shown.push_back(text); });
  ShowInformation("Please close all running IDEs.");
  EXPECT_EQ(shown, std::vector<std::string>{"Please close all running IDEs."});

  // Also needed for later tests: the handler refers to the local list, which ends with this test.
  SetInformationHandler(nullptr);
  ::testing::internal::CaptureStdout();
  ShowInformation("Nothing new.");
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Nothing new.\n");
  EXPECT_EQ(shown.size(), 1u);
}

}  // namespace
}  // namespace quaystone
