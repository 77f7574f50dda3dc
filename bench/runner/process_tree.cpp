/*
 * Reads /proc to find the processes below a root and to add up their memory, CPU time and
 * per-thread counters. The pid list from process_tree feeds the totals and sample_threads, and
 * cost_between compares two samples. Processes may end at any moment: a file that no longer opens
 * yields an empty string, an empty list or 0, so a vanished process adds nothing.
 */
#include "process_tree.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace vortema::bench {
namespace {

std::string proc(int pid) { return "/proc/" + std::to_string(pid); }

std::string first_line(const std::filesystem::path &file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// The fields of /proc/PID/stat after the command name, which may hold spaces.
std::vector<std::string> stat_fields(const std::string &path) {
  std::ifstream stat(path);
  std::string line;
  std::getline(stat, line);
  // The name may itself contain a parenthesis, so the last one counts: "12 (a) b) S 1" leaves "S
  // 1".
  const auto close = line.rfind(')');
  if (close == std::string::npos) {
    return {};
  }
  std::istringstream rest(line.substr(close + 2));
  std::vector<std::string> fields;
  std::string field;
  while (rest >> field) {
    fields.push_back(field);
  }
  return fields; // fields[0] is the state, field 3 of stat(5)
}

// Tells process and thread folders from other entries of /proc such as "self".
bool is_number(const std::string &text) {
  return !text.empty() &&
         text.find_first_not_of("0123456789") == std::string::npos;
}

// The key includes its colon, so "Pss:" does not match "Pss_Anon:". std::stoll skips the blanks
// before the number and stops at the unit after it.
long long status_value(const std::string &path, const std::string &key) {
  std::ifstream status(path);
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(key)) {
      return std::stoll(line.substr(key.size()));
    }
  }
  return 0;
}

} // namespace

// One pass over /proc groups the pids by parent, which is fields[1], and the tree is then built
// level by level from the root. A root that is gone gives an empty list.
std::vector<int> process_tree(int root) {
  std::map<int, std::vector<int>> children;
  for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
    const std::string id = entry.path().filename();
    if (!is_number(id)) {
      continue;
    }
    const auto fields = stat_fields(entry.path().string() + "/stat");
    if (fields.size() > 1) {
      children[std::stoi(fields[1])].push_back(std::stoi(id));
    }
  }
  std::vector<int> tree;
  if (std::filesystem::exists(proc(root))) {
    tree.push_back(root);
  }
  // Goes by index and rereads the size because the loop appends to the list it walks, which could
  // invalidate iterators.
  for (std::size_t i = 0; i < tree.size(); ++i) {
    for (int child : children[tree[i]]) {
      tree.push_back(child);
    }
  }
  return tree;
}

std::string process_name(int pid) { return first_line(proc(pid) + "/comm"); }

long total_pss_kib(const std::vector<int> &pids) {
  long total = 0;
  for (int pid : pids) {
    total +=
        static_cast<long>(status_value(proc(pid) + "/smaps_rollup", "Pss:"));
  }
  return total;
}

long total_own_pss_kib(const std::vector<int> &pids) {
  long total = 0;
  for (int pid : pids) {
    const auto rollup = proc(pid) + "/smaps_rollup";
    total += static_cast<long>(status_value(rollup, "Pss_Anon:") +
                               status_value(rollup, "Pss_Shmem:"));
  }
  return total;
}

double total_cpu_seconds(const std::vector<int> &pids) {
  static const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  double total = 0;
  for (int pid : pids) {
    const auto fields = stat_fields(proc(pid) + "/stat");
    // Field n of the file sits at fields[n - 3]. At 100 ticks a second, a utime of 250 and a stime
    // of 50 make 3 seconds.
    if (fields.size() > 12) { // utime and stime are fields 14 and 15
      total += (std::stod(fields[11]) + std::stod(fields[12])) / ticks;
    }
  }
  return total;
}

ThreadSample sample_threads(const std::vector<int> &pids) {
  ThreadSample sample;
  for (int pid : pids) {
    std::error_code error;
    // With the error_code, a process that has ended gives an empty loop instead of an exception.
    for (const auto &entry :
         std::filesystem::directory_iterator(proc(pid) + "/task", error)) {
      const std::string id = entry.path().filename();
      if (!is_number(id)) {
        continue;
      }
      const std::pair key{pid, std::stoi(id)};
      std::ifstream schedstat(entry.path() / "schedstat");
      long long run_ns = 0;
      // A thread enters all three maps or none, which the names.at() lookup in cost_between relies
      // on.
      if (schedstat >> run_ns) {
        sample.run_ns[key] = run_ns;
        sample.wakeups[key] =
            status_value(entry.path() / "status", "voluntary_ctxt_switches:");
        sample.names[key] = first_line(proc(pid) + "/comm") + "/" +
                            first_line(entry.path() / "comm");
      }
    }
  }
  return sample;
}

// Does the same arithmetic as cost_between in idle_cost.cpp, on this namespace's own sample type.
// Threads that ended before the second sample are left out.
QuietCost cost_between(const ThreadSample &before, const ThreadSample &after) {
  QuietCost cost;
  std::vector<std::pair<double, std::string>> threads;
  for (const auto &[thread, run_ns] : after.run_ns) {
    const auto was = before.run_ns.find(thread);
    const double ms =
        static_cast<double>(run_ns -
                            (was != before.run_ns.end() ? was->second : 0)) /
        1e6;
    cost.cpu_ms += ms;
    threads.emplace_back(ms, after.names.at(thread));
  }
  std::sort(threads.rbegin(), threads.rend());
  // At most three threads are named, fewer if the sample holds fewer, and their times are cut to
  // whole milliseconds: 3.9 shows as 3.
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
