#pragma once

#include "run_command.h"

#include <chrono>
#include <string>
#include <vector>

namespace vortema::testing {

using testbed::CommandResult;
using testbed::EnvironmentChanges;

// The result of a command that testbed ran; one that could not run to its
// end fails the current test.
CommandResult checked(CommandResult result);

// Runs a command to its end as testbed::run_command does; one that cannot
// start, or is still running after `limit` and killed, fails the current
// test.
CommandResult
run_command_or_fail(const std::vector<std::string> &argv,
                    const EnvironmentChanges &env = {},
                    std::chrono::milliseconds limit = std::chrono::seconds(20));

} // namespace vortema::testing
