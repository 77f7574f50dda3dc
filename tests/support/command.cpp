/*
 * Turns a command's failure text into a failure of the current test, yet still hands the result
 * back, so the caller carries on with what output there is.
 */
#include "command.h"

#include <gtest/gtest.h>

namespace vortema::testing {

CommandResult checked(CommandResult result) {
  if (!result.failure.empty()) {
    ADD_FAILURE() << result.failure;
  }
  return result;
}

CommandResult run_command_or_fail(const std::vector<std::string> &argv,
                                  const EnvironmentChanges &env,
                                  std::chrono::milliseconds limit) {
  return checked(testbed::run_command(argv, env, limit));
}

} // namespace vortema::testing
