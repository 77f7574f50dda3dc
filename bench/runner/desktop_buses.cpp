/*
 * Runs the script as a child process and reads its output until it reports ready, keeping the bus
 * address printed on the way.
 */
#include "desktop_buses.h"

#include <csignal>
#include <stdexcept>

namespace vortema::bench {

DesktopBuses::DesktopBuses(const std::string &script) {
  script_.emplace(testbed::ChildSetup{
      .argv = {script},
      .flags = GSubprocessFlags(G_SUBPROCESS_FLAGS_STDOUT_PIPE |
                                G_SUBPROCESS_FLAGS_STDIN_PIPE |
                                G_SUBPROCESS_FLAGS_STDERR_SILENCE),
      .stop_signal = SIGTERM});
  const std::string prefix = "DBUS_SESSION_BUS_ADDRESS=";
  // Also ends when no further line comes; without an address by then, the constructor throws.
  while (const auto line = script_->read_line()) {
    if (line->starts_with(prefix)) {
      address_ = line->substr(prefix.size());
    } else if (*line == "ready") {
      break;
    }
  }
  if (address_.empty()) {
    throw std::runtime_error("the desktop buses did not start");
  }
}

} // namespace vortema::bench
