#include "engine/build_order.h"

#include <gtest/gtest.h>

#include <vector>

namespace quaystone::testing {
namespace {

// Jobs 0 <- 1 and 2 <- 3 <- 4: the longer chain first, ties by the jobs' order.
// The ranks, which the workers queue by, give the order that TakeReady gives.
TEST(BuildOrderTest, RanksFollowTheOrderThatReadyJobsAreTakenIn) {
  BuildOrder order({{}, {0}, {}, {2}, {3}}, {false, false, false, false, false});
  std::vector<std::size_t> ranks;
  for (std::size_t job = 0; job < 5; ++job) ranks.push_back(order.Rank(job));
  EXPECT_EQ(ranks, (std::vector<std::size_t>{1, 3, 0, 2, 4}));

  std::vector<std::size_t> taken;
  while (const std::optional<std::size_t> job = order.TakeReady()) {
    taken.push_back(*job);
    order.Finished(*job, true);
  }
  EXPECT_EQ(taken, (std::vector<std::size_t>{2, 0, 3, 1, 4}));
  for (std::size_t place = 1; place < taken.size(); ++place)
    EXPECT_LT(order.Rank(taken[place - 1]), order.Rank(taken[place]));
}

}  // namespace
}  // namespace quaystone::testing
