#pragma once

#include <cstdlib>
#include <optional>
#include <string>

namespace vortema::testing {

// Gives the variable this value, or removes it for none. False when the
// environment cannot be changed.
inline bool set_variable(const char *name,
                         const std::optional<std::string> &value) {
  return value ? setenv(name, value->c_str(), 1) == 0 : unsetenv(name) == 0;
}

// The variable's value, or none while it is absent.
inline std::optional<std::string> variable(const char *name) {
  const char *value = std::getenv(name);
  return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

} // namespace vortema::testing
