#include "cli/did_you_mean.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace quaystone {

std::size_t EditDistance(std::string_view from, std::string_view to) {
  // One row of the table at a time: row[j] is the distance from the first i
  // characters of from to the first j of to.
  std::vector<std::size_t> row(to.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= from.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= to.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (from[i - 1] == to[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[to.size()];
}

std::string ClosestName(std::string_view mistyped, std::span<const std::string_view> names) {
  std::string_view best;
  std::size_t best_distance = 0;
  for (const std::string_view name : names) {
    const std::size_t distance = EditDistance(mistyped, name);
    if (best.empty() || distance < best_distance) {
      best = name;
      best_distance = distance;
    }
  }
  const std::size_t allowed = std::min(mistyped.size(), best.size()) <= 4 ? 1 : 2;
  if (best.empty() || best_distance == 0 || best_distance > allowed) return {};
  return std::string(best);
}

}  // namespace quaystone
