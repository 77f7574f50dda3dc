#include "sandbox_check.h"

#include <string_view>

namespace vortema {
namespace {

// The first line of a text that holds anything, with control characters
// left out, so that it fits in a line of its own.
std::string first_line(std::string_view text) {
  std::string line;
  for (const char c : text) {
    if (c == '\n') {
      if (!line.empty()) {
        break;
      }
      continue;
    }
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) {
      line += c;
    }
  }
  return line;
}

} // namespace

std::optional<std::string> sandbox_unusable_reason(const SandboxTrial &trial) {
  if (trial.start_error) {
    return first_line(*trial.start_error);
  }
  if (trial.exit_status != 0) {
    std::string said = first_line(trial.error_output);
    return !said.empty() ? said
                         : std::string(bwrap_path) + " ended with status " +
                               std::to_string(trial.exit_status);
  }
  if (!trial.dbus_proxy_runs) {
    return std::string(dbus_proxy_path) + " cannot be run";
  }
  if (trial.unreachable_wayland_display) {
    return "the Wayland display is outside the runtime folder "
           "(WAYLAND_DISPLAY is \"" +
           first_line(*trial.unreachable_wayland_display) + "\")";
  }
  return std::nullopt;
}

} // namespace vortema
