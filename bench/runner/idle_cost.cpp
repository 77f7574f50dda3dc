/*
 * Turns two snapshots of per-thread counters into the cost of the time between them, by
 * subtracting the earlier count from the later one for each thread in the later snapshot.
 */
#include "idle_cost.h"

#include <algorithm>
#include <vector>

namespace vortema::bench {

IdleCost cost_between(const testbed::ThreadSample &before,
                      const testbed::ThreadSample &after) {
  IdleCost cost;
  std::vector<std::pair<double, std::string>> threads;
  for (const auto &[thread, run_ns] : after.run_ns) {
    const auto was = before.run_ns.find(thread);
    // Nanoseconds become milliseconds: 2,000,000 before and 5,500,000 after give 3.5 ms.
    const double ms =
        static_cast<double>(run_ns -
                            (was != before.run_ns.end() ? was->second : 0)) /
        1e6;
    cost.cpu_ms += ms;
    threads.emplace_back(ms, after.names.at(thread));
  }
  // Sorting through reverse iterators leaves the largest time first.
  std::sort(threads.rbegin(), threads.rend());
  for (std::size_t i = 0; i < std::min<std::size_t>(3, threads.size()); ++i) {
    cost.busiest += (i > 0 ? ", " : "") + threads[i].second + " " +
                    std::to_string(static_cast<int>(threads[i].first)) + " ms";
  }
  for (const auto &[thread, count] : after.wakeups) {
    const auto was = before.wakeups.find(thread);
    cost.wakeups += count - (was != before.wakeups.end() ? was->second : 0);
  }
  return cost;
}

} // namespace vortema::bench
