/*
 * Turns two cumulative samples into the cost between them: differences per thread are summed into
 * totals, then ranked to name the three threads with the highest figures.
 */
#include "idle_cost.h"

#include <algorithm>
#include <vector>

namespace vortema::bench {
namespace {

// The first three of (figure, thread) pairs, largest first, as
// "process/thread N unit, ...".
template <typename Figure>
std::string top_three(std::vector<std::pair<Figure, std::string>> threads,
                      const char *unit) {
  // Reverse iterators put the largest pair first; equal figures are ordered by thread text,
  // descending.
  std::sort(threads.rbegin(), threads.rend());
  std::string text;
  for (std::size_t i = 0; i < std::min<std::size_t>(3, threads.size()); ++i) {
    // The cast drops the fraction: 2.9 prints as 2.
    text += (i > 0 ? ", " : "") + threads[i].second + " " +
            std::to_string(static_cast<long long>(threads[i].first)) + unit;
  }
  return text;
}

// "process/thread", marked when it is the process's main thread: WebKit's
// own threads often carry the process's name.
std::string thread_name(const testbed::ThreadSample &sample,
                        const std::pair<int, int> &thread) {
  // Throws if the sample has no name for this thread.
  return sample.names.at(thread) +
         (thread.first == thread.second ? " (main)" : "");
}

} // namespace

IdleCost cost_between(const testbed::ThreadSample &before,
                      const testbed::ThreadSample &after) {
  IdleCost cost;
  std::vector<std::pair<double, std::string>> threads;
  // Walks the later sample, so a thread gone by then adds nothing.
  for (const auto &[thread, run_ns] : after.run_ns) {
    const auto was = before.run_ns.find(thread);
    // From 5,000,000 ns to 8,500,000 ns gives 3.5 ms; a thread missing before would count the full
    // 8.5.
    const double ms =
        static_cast<double>(run_ns -
                            (was != before.run_ns.end() ? was->second : 0)) /
        1e6;
    cost.cpu_ms += ms;
    threads.emplace_back(ms, thread_name(after, thread));
  }
  cost.busiest = top_three(std::move(threads), " ms");
  std::vector<std::pair<long long, std::string>> woken;
  for (const auto &[thread, count] : after.wakeups) {
    const auto was = before.wakeups.find(thread);
    const long long wakeups =
        count - (was != before.wakeups.end() ? was->second : 0);
    cost.wakeups += wakeups;
    woken.emplace_back(wakeups, thread_name(after, thread));
  }
  cost.most_woken = top_three(std::move(woken), "");
  return cost;
}

} // namespace vortema::bench
