#pragma once

#include "child_environment.h"

#include <chrono>
#include <string>
#include <vector>

namespace vortema::testbed {

struct CommandResult {
  int exit_status = -1; // -1 if it did not exit by itself
  std::string output;   // standard output, byte for byte
  std::string failure;  // why it could not run to its end; empty if it did
};

// Runs a command to its end, its standard error silenced, serving this
// thread's default main context meanwhile (so that a command may read the
// clipboard that this process owns). A command still running after `limit`
// is killed.
CommandResult
run_command(const std::vector<std::string> &argv,
            const EnvironmentChanges &env = {},
            std::chrono::milliseconds limit = std::chrono::seconds(20));

} // namespace vortema::testbed
