#pragma once

#include "process_usage.h"

#include <string>

namespace vortema::bench {

// What the threads used between two samples; threads born in between count
// from zero.
struct IdleCost {
  double cpu_ms = 0;
  long long wakeups = 0;
  // The threads that used the most CPU time, "process/thread ms", busiest
  // first.
  std::string busiest;
  // The threads woken most often, "process/thread N", most first.
  std::string most_woken;
};

IdleCost cost_between(const testbed::ThreadSample &before,
                      const testbed::ThreadSample &after);

} // namespace vortema::bench
