#pragma once

#include "child_process.h"

#include <map>
#include <optional>
#include <string>

namespace vortema::testbed {

// A private headless sway session started by the script
// tests/wayland/headless-sway, kept until this object goes away (or this
// process ends in any way). `values` holds what the script prints for
// clients: XDG_RUNTIME_DIR, WAYLAND_DISPLAY, SWAYSOCK, DISPLAY and, with
// --nested-weston, WESTON_DISPLAY.
class SwaySession {
public:
  // Throws std::runtime_error if the session does not start.
  SwaySession(const std::string &script, int scale, bool nested_weston);
  ~SwaySession();
  SwaySession(const SwaySession &) = delete;
  SwaySession &operator=(const SwaySession &) = delete;
  SwaySession(SwaySession &&) = delete;
  SwaySession &operator=(SwaySession &&) = delete;

  const std::map<std::string, std::string> &values() const { return values_; }
  // The script's process, the parent of every process of the session.
  int pid() const { return script_->pid(); }

private:
  std::map<std::string, std::string> values_;
  std::optional<ChildProcess> script_;
};

} // namespace vortema::testbed
