#pragma once

#include "command.h"
#include "sway_session.h"
#include "typing_ready.h"

#include <gio/gio.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vortema::testing {

using namespace std::chrono_literals;

struct SwayOptions {
  int scale = 1;
  // A weston inside the session, which draws no title bars: GTK draws its own.
  bool nested_weston = false;
};

// A private headless sway session (tests/wayland/headless-sway), with its
// XWayland and optionally a nested weston. Everything it started ends when
// the object goes away, or when the test process ends in any way.
class HeadlessSway {
public:
  explicit HeadlessSway(SwayOptions options = {});
  ~HeadlessSway() = default;
  HeadlessSway(const HeadlessSway &) = delete;
  HeadlessSway &operator=(const HeadlessSway &) = delete;
  HeadlessSway(HeadlessSway &&) = delete;
  HeadlessSway &operator=(HeadlessSway &&) = delete;

  // The environment of a Wayland client of sway: no DISPLAY, no GDK_BACKEND.
  EnvironmentChanges wayland_client() const;
  // The environment of an X11 client of sway's XWayland.
  EnvironmentChanges x11_client() const;
  // The environment of a Wayland client of the nested weston.
  EnvironmentChanges weston_client() const;

  CommandResult swaymsg(const std::vector<std::string> &arguments) const;
  // The window (a node of sway's tree) with this title, waited for.
  std::optional<nlohmann::json>
  wait_for_window(const std::string &title,
                  std::chrono::milliseconds limit = 60s) const;
  // Asks sway to close the window, as its close binding does.
  void request_close(const nlohmann::json &window) const;

  // Types the text into the focused window through sway's keyboard, then
  // presses Enter.
  void type_and_enter(const std::string &text) const;
  // Presses keys through sway's keyboard: wtype with these arguments.
  void press(const std::vector<std::string> &keys) const;
  // Selects all of the focused field and deletes it.
  void clear_field() const;
  // The clipboard text, read through sway with wl-paste.
  std::string wayland_clipboard() const;
  // The clipboard text, read through XWayland with xclip.
  std::string x11_clipboard() const;

private:
  testbed::SwaySession session_;
};

// The content rectangle of a window, in logical pixels of the output.
struct Rectangle {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};
Rectangle content_of(const nlohmann::json &window);

using testbed::wait_for_change;

// Waits until typed keys reach the project field of the focused window
// (testbed::wait_until_typing_reaches_field); returns the clipboard text
// then. Throws if they never do.
std::string ready_for_typing(const HeadlessSway &session,
                             const std::function<std::string()> &clipboard);

} // namespace vortema::testing
