/*
 * Adds up memory and CPU figures over a list of processes and samples counters thread by thread.
 * Processes that are gone add nothing, so a total can fall between two calls when one of them
 * ends.
 */
#include "process_usage.h"

#include "proc_files.h"
#include "process_tree.h"

#include <unistd.h>

#include <fstream>

namespace vortema::testbed {

long pss_kib(const std::vector<int> &pids) {
  long total = 0;
  for (int pid : pids) {
    total +=
        static_cast<long>(key_value(proc_folder(pid) / "smaps_rollup", "Pss:"));
  }
  return total;
}

long own_pss_kib(const std::vector<int> &pids) {
  long total = 0;
  for (int pid : pids) {
    const auto rollup = proc_folder(pid) / "smaps_rollup";
    // The underscore names are separate lines of the rollup; each key's colon keeps "Pss:" from
    // matching them.
    total += static_cast<long>(key_value(rollup, "Pss_Anon:") +
                               key_value(rollup, "Pss_Shmem:"));
  }
  return total;
}

double cpu_seconds(const std::vector<int> &pids) {
  static const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
  double total = 0;
  for (int pid : pids) {
    const auto fields = stat_fields(proc_folder(pid) / "stat");
    if (fields.size() > stat_stime) {
      // With 100 ticks a second, 250 user and 50 system ticks make 3 seconds.
      total += (std::stod(fields[stat_utime]) + std::stod(fields[stat_stime])) /
               ticks;
    }
  }
  return total;
}

ThreadSample sample_threads(const std::vector<int> &pids) {
  ThreadSample sample;
  for (int pid : pids) {
    std::error_code error;
    // With the error code, a process that is gone gives an empty range here instead of an
    // exception.
    for (const auto &entry : std::filesystem::directory_iterator(
             proc_folder(pid) / "task", error)) {
      const std::string id = entry.path().filename();
      if (!is_number(id)) {
        continue;
      }
      const std::pair key{pid, std::stoi(id)};
      std::ifstream schedstat(entry.path() / "schedstat");
      long long run_ns = 0;
      // A thread enters all three maps or none, so they share the same keys.
      if (schedstat >> run_ns) {
        sample.run_ns[key] = run_ns;
        sample.wakeups[key] =
            key_value(entry.path() / "status", "voluntary_ctxt_switches:");
        sample.names[key] =
            process_name(pid) + "/" + first_line(entry.path() / "comm");
      }
    }
  }
  return sample;
}

} // namespace vortema::testbed
