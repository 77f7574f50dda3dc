#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vortema::testing {

// Environment changes for a child: a value, or nullopt to remove the variable.
using EnvironmentChanges = std::map<std::string, std::optional<std::string>>;

// A NULL-terminated array of the strings, for argv- and envp-style calls; it
// points into `strings`, which must outlive it.
std::vector<const char *> c_strings(const std::vector<std::string> &strings);

// The test's own environment with the changes applied, for a child process.
std::vector<std::string> child_environment(const EnvironmentChanges &changes);

struct CommandResult {
  int exit_status = -1;
  std::string output; // standard output, byte for byte
};

// Runs a command to its end, serving this process's main loop meanwhile (so
// that a command may read the clipboard that this process owns). A command
// still running after `limit` is killed and fails the current test.
CommandResult
run_command(const std::vector<std::string> &argv,
            const EnvironmentChanges &env = {},
            std::chrono::milliseconds limit = std::chrono::seconds(20));

} // namespace vortema::testing
