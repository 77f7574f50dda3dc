/*
 * Turns the failure text that testbed::run_command reports into a non-fatal test failure, so the
 * caller still gets the result and carries on.
 */
#include "command.h"

#include <gtest/gtest.h>

namespace vortema::testing {

CommandResult run_command_or_fail(const std::vector<std::string> &argv,
                                  const EnvironmentChanges &env,
                                  std::chrono::milliseconds limit) {
  CommandResult result = testbed::run_command(argv, env, limit);
  if (!result.failure.empty()) {
    ADD_FAILURE() << result.failure;
  }
  return result;
}

} // namespace vortema::testing
