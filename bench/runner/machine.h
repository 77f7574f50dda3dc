#pragma once

#include <string>
#include <vector>

namespace vortema::bench {

// What the figures were taken on.
struct Machine {
  std::string cpu;
  unsigned cores = 0;
  std::string kernel;
  std::vector<std::string> packages; // "name version"
};

Machine this_machine();

// The load averages over 1, 5 and 15 minutes, as /proc/loadavg gives them.
std::string load_average();

} // namespace vortema::bench
