/*
 * Computes order statistics on a sorted copy, so the caller's list keeps its order.
 */
#include "stats.h"

#include <algorithm>
#include <cmath>

namespace vortema::bench {

double median(std::vector<double> values) {
  if (values.empty()) {
    return 0;
  }
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle]
                                : (values[middle - 1] + values[middle]) / 2;
}

double percentile(std::vector<double> values, double p) {
  if (values.empty()) {
    return 0;
  }
  std::sort(values.begin(), values.end());
  // For 150 values and p = 99, 148.5 rounds up to rank 149, index 148. The clamp keeps a rank of 0
  // from reaching before the first value.
  const auto rank = static_cast<std::size_t>(
      std::ceil(p / 100.0 * static_cast<double>(values.size())));
  return values[std::clamp<std::size_t>(rank, 1, values.size()) - 1];
}

} // namespace vortema::bench
