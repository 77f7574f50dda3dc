#pragma once

#include "machine.h"
#include "page_run.h"
#include "subject_run.h"

#include <string>
#include <vector>

namespace vortema::bench {

// The runs of one subject, round by round.
struct Series {
  std::string name;
  std::vector<RunFigures> runs;
};

// The page timings of one kind of view.
struct PageSeries {
  std::string name;
  std::vector<PageRun> runs;
};

// Two series by name: the figures of the first are divided by the second's.
struct Comparison {
  std::string over;
  std::string under;
};

struct Report {
  std::string command;
  // The commit measured, as `git rev-parse --short HEAD` names it.
  std::string commit;
  std::string date;
  std::string nice;
  Machine machine;
  std::string load_before;
  std::string load_after;
  RunSettings settings;
  std::vector<Series> series;
  std::vector<Comparison> comparisons;
  // App, floor and Chromium in a desktop session's buses, if measured.
  std::vector<Series> buses_series;
  std::vector<Comparison> buses_comparisons;
  // The same subjects as Wayland clients of a headless sway, if measured.
  std::vector<Series> wayland_series;
  std::vector<Comparison> wayland_comparisons;
  int draws = 0;
  std::vector<PageSeries> pages;
  std::vector<Comparison> page_comparisons;
};

// The whole run as Markdown: medians, the medians of the round-by-round
// ratios, then every round.
std::string markdown(const Report &report);

} // namespace vortema::bench
