#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

// What processes use, read from /proc.
namespace vortema::testbed {

// Total proportional set size of the processes, in KiB: shared pages are
// counted once across them all. 0 for processes that are gone.
long pss_kib(const std::vector<int> &pids);

// The part of the total PSS that is the processes' own memory (anonymous
// and shared-memory pages: heaps, JavaScript, pixel buffers), in KiB. The
// rest is their share of mapped files, chiefly the libraries' code, which
// shrinks whenever other programs on the machine map the same libraries;
// this part does not.
long own_pss_kib(const std::vector<int> &pids);

// CPU time of the processes so far, threads that have ended included, in
// seconds (clock-tick resolution).
double cpu_seconds(const std::vector<int> &pids);

// Per-thread counters of the processes at one moment.
struct ThreadSample {
  std::map<std::pair<int, int>, long long> run_ns;  // (pid, tid) -> CPU time
  std::map<std::pair<int, int>, long long> wakeups; // voluntary switches
  std::map<std::pair<int, int>, std::string> names; // "process/thread"
};

ThreadSample sample_threads(const std::vector<int> &pids);

} // namespace vortema::testbed
