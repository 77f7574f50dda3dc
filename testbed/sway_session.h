#pragma once

#include "child_process.h"
#include "run_command.h"

#include <map>
#include <optional>
#include <string>

namespace vortema::testbed {

// A window in sway's tree.
struct SwayWindow {
  int pid = 0;
  std::string title;
  std::string json; // its node of the tree, as swaymsg gives it
};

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

  // What a Wayland client of the session needs in its environment: the
  // session's runtime folder, compositor and IPC socket, and no X display.
  EnvironmentChanges wayland_client() const;
  // Presses keys through the session's keyboard: wtype with these
  // arguments, after a pause without which it loses the first keys.
  CommandResult type(const std::vector<std::string> &keys) const;
  // The clipboard's text as another program reads it through the
  // compositor (wl-paste).
  CommandResult clipboard() const;
  // The windows sway shows: the nodes of its tree (swaymsg -t get_tree)
  // that belong to a process.
  std::vector<SwayWindow> windows() const;
  // The script's process, the parent of every process of the session.
  int pid() const { return script_->pid(); }

private:
  std::map<std::string, std::string> values_;
  std::optional<ChildProcess> script_;
};

} // namespace vortema::testbed
