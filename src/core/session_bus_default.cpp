/*
 * Puts an unusable bus address in the environment when no session bus is found.
 */
#include "session_bus_default.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vortema {

std::optional<std::string>
session_bus_address_to_set(const char *address,
                           bool user_bus_listens_in_runtime_folder) {
  const bool given = address != nullptr && *address != '\0';
  if (given || user_bus_listens_in_runtime_folder) {
    return std::nullopt;
  }
  return no_session_bus;
}

bool keep_session_bus_from_being_launched() {
  bool user_bus = false;
  if (const char *runtime = std::getenv("XDG_RUNTIME_DIR");
      runtime != nullptr && *runtime != '\0') {
    // With an error_code, a failed lookup gives false instead of throwing.
    std::error_code ignored;
    user_bus = std::filesystem::is_socket(
        std::filesystem::path(runtime) / "bus", ignored);
  }
  const auto address =
      session_bus_address_to_set(std::getenv(session_bus_variable), user_bus);
  // Having nothing to set counts as success. Overwriting is needed because the variable may be
  // present but empty.
  return !address || setenv(session_bus_variable, address->c_str(), 1) == 0;
}

} // namespace vortema
