#pragma once

#include <string>
#include <vector>

namespace vortema::bench {

// One fresh web view: init() once on load, then the timed draws (ms).
struct PageRun {
  double init_ms = 0;
  std::string badge;
  std::vector<double> at_rest;
  std::vector<double> layout;
  std::vector<double> back_to_back;
};

// Runs the page timing program once for `view` ("app" or "floor") under the
// display, in a fresh home, and reads back the lines it prints.
PageRun time_page(const std::string &program, const std::string &view,
                  int draws, const std::string &display);

} // namespace vortema::bench
