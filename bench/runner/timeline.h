#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <string>

namespace vortema::bench {

// The steps of a start that the probe (probe/timeline_probe.cpp) noted in
// `log`, in ms from `started` (the exec): keyed by the step names of
// timeline_steps(); `subject` is the UI process.
std::map<std::string, double>
read_timeline(const std::filesystem::path &log, pid_t subject,
              std::chrono::steady_clock::time_point started);

// The environment that makes a subject load the probe and write its notes
// into `log`.
std::map<std::string, std::string>
probe_environment(const std::string &probe, const std::filesystem::path &log);

} // namespace vortema::bench
