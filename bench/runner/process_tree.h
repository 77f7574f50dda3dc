#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vortema::bench {

// A process and every process below it, at any depth.
std::vector<int> process_tree(int root);

// The command name of a process ("" once it is gone).
std::string process_name(int pid);

// Total proportional set size of the processes, in KiB: shared pages are
// counted once across the whole tree.
long total_pss_kib(const std::vector<int> &pids);

// The part of the total PSS that is the processes' own memory (anonymous
// and shared-memory pages: heaps, JavaScript, pixel buffers), in KiB. The
// rest is their share of mapped files, chiefly the libraries' code, which
// shrinks whenever other programs on the machine map the same libraries;
// this part does not.
long total_own_pss_kib(const std::vector<int> &pids);

// CPU time of the processes so far, threads that have ended included, in
// seconds (clock-tick resolution).
double total_cpu_seconds(const std::vector<int> &pids);

// Per-thread counters at one moment, for the cost of a quiet period.
struct ThreadSample {
  std::map<std::pair<int, int>, long long> run_ns;  // (pid, tid) -> CPU time
  std::map<std::pair<int, int>, long long> wakeups; // voluntary switches
  std::map<std::pair<int, int>, std::string> names; // "process/thread"
};

ThreadSample sample_threads(const std::vector<int> &pids);

// What the threads used between two samples; threads born in between count
// from zero.
struct QuietCost {
  double cpu_ms = 0;
  long long wakeups = 0;
  // The threads that used the most CPU time, "process/thread ms", busiest
  // first.
  std::string busiest;
};

QuietCost cost_between(const ThreadSample &before, const ThreadSample &after);

} // namespace vortema::bench
