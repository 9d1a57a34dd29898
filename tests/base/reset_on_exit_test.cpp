/*
 * Checks that ResetOnExit assigns its value, to a plain int and to an atomic alike, when an
 * exception leaves the scope.
 */
#include "base/reset_on_exit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

namespace quaystone {
namespace {

TEST(ResetOnExitTest, GivesTheValueBackWhenTheScopeEndsEvenByAnError) {
  int in_use = 0;
  std::atomic<int> shared{0};
  try {
    in_use = 7;
    shared = 7;
    const ResetOnExit reset(in_use, 0);
    // Since shared started at 0, ending at -1 proves that the given value is assigned, not the old
    // one restored.
    const ResetOnExit reset_shared(shared, -1);
    EXPECT_EQ(in_use, 7);
    throw std::runtime_error("on its way out");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(in_use, 0);
  EXPECT_EQ(shared.load(), -1);
}

}  // namespace
}  // namespace quaystone
