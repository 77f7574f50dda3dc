#pragma once

#include <optional>
#include <string>

namespace vortema {

// Where WebKit runs its sandbox tools from: it is built with these paths.
inline constexpr const char *bwrap_path = "/usr/bin/bwrap";
inline constexpr const char *dbus_proxy_path = "/usr/bin/xdg-dbus-proxy";

// What a trial run of bwrap, with the namespaces WebKit's sandbox asks for,
// showed.
struct SandboxTrial {
  // Why bwrap could not be started at all (missing, not executable), if so.
  std::optional<std::string> start_error;
  // Its exit status, and what it wrote on standard error.
  int exit_status = 0;
  std::string error_output;
  // Whether WebKit's bus proxy, which it runs inside the sandbox, can run.
  bool dbus_proxy_runs = true;
  // The Wayland display, where the page draws on one that is a full path
  // outside the runtime folder (which the sandbox cannot give the page).
  std::optional<std::string> unreachable_wayland_display;
};

// Why the page's sandbox cannot start, in one line, or none when it can.
// WebKit does not go on without it where it fails: it ends the app.
std::optional<std::string> sandbox_unusable_reason(const SandboxTrial &trial);

} // namespace vortema
