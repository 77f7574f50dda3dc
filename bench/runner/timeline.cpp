/*
 * Converts the log of start-up events into step times relative to the subject's exec, and builds
 * the environment that makes the subject write such a log. Both functions must be given the same
 * log path for one run.
 */
#include "timeline.h"

#include <fstream>
#include <sstream>

namespace vortema::bench {

std::map<std::string, double>
read_timeline(const std::filesystem::path &log, pid_t subject,
              std::chrono::steady_clock::time_point started) {
  // The subtraction below needs the log's nanoseconds to count from the same epoch as
  // steady_clock.
  const double exec_ns =
      std::chrono::duration<double, std::nano>(started.time_since_epoch())
          .count();
  std::map<std::string, double> steps;
  // emplace keeps the first entry, so a step noted again does not move. With the exec at 5,000,000
  // ns, a note at 12,500,000 ns becomes 7.5 ms.
  const auto first = [&](const std::string &step, long long ns) {
    steps.emplace(step, (static_cast<double>(ns) - exec_ns) / 1e6);
  };
  std::ifstream in(log);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    long long ns = 0;
    pid_t pid = 0;
    std::string event, detail;
    // A missing detail stays empty; a blank line leaves the event empty too and matches no branch.
    fields >> ns >> pid >> event >> detail;
    const bool ui = pid == subject;
    if (event == "main" && ui) {
      first("main", ns);
    } else if (event == "main" && detail == "WebKitWebProcess") {
      first("web_main", ns);
    } else if (event == "main" && detail == "WebKitNetworkProcess") {
      first("network_main", ns);
    } else if (event == "spawn" && detail == "WebKitWebProcess") {
      first("web_spawn", ns);
    } else if (event == "spawn" && detail == "WebKitNetworkProcess") {
      first("network_spawn", ns);
    } else if (ui && !event.empty() && event != "spawn") {
      // gtk_init, load_issued, load_committed, load_finished and the page's
      // own times, which the UI process notes.
      first(event, ns);
    }
  }
  return steps;
}

std::map<std::string, std::string>
probe_environment(const std::string &probe, const std::filesystem::path &log) {
  return {{"LD_PRELOAD", probe}, {"VORTEMA_BENCH_TIMELINE", log.string()}};
}

} // namespace vortema::bench
