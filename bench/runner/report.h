#pragma once

#include "subject_run.h"

#include <string>
#include <utility>
#include <vector>

namespace vortema::bench {

// The runs of one subject, round by round.
struct Series {
  std::string name;
  std::vector<RunFigures> runs;
};

// One fresh web view: init() once on load, then the timed draws (ms).
struct PageRun {
  double init_ms = 0;
  std::string badge;
  std::vector<double> at_rest;
  std::vector<double> layout;
  std::vector<double> back_to_back;
};

struct PageSeries {
  std::string name;
  std::vector<PageRun> runs;
};

struct Machine {
  std::string cpu;
  unsigned cores = 0;
  std::string kernel;
  std::vector<std::string> packages; // "name version"
  std::string load_before;
  std::string load_after;
};

Machine this_machine();
std::string load_average();

// Indices of two series: the first is divided by the second.
using Comparison = std::pair<std::size_t, std::size_t>;

struct Report {
  std::string command;
  std::string date;
  std::string nice;
  RunSettings settings;
  Machine machine;
  std::vector<Series> series;
  std::vector<Comparison> comparisons;
  int draws = 0;
  std::vector<PageSeries> pages;
  std::vector<Comparison> page_comparisons;
};

// The whole run as Markdown: medians, the medians of the round-by-round
// ratios, then every round.
std::string markdown(const Report &report);

} // namespace vortema::bench
