/*
 * Drives one sway session for the tests: it builds the environments that clients start with, finds
 * and closes windows, types keys and reads the clipboard. The three client environments share one
 * base and differ only in the display they point to. Most helpers record a failed command as a
 * test failure and let the test go on, while ready_for_typing throws.
 */
#include "headless_sway.h"
#include "x_clipboard.h"

#include "poll_until.h"
#include "typing_ready.h"

#include <gtest/gtest.h>

namespace vortema::testing {
namespace {

// What every client of the session gets: the session's runtime folder, an
// English locale, no accessibility bus and no session bus, as the app tests
// under Xvfb have.
EnvironmentChanges client_base(const testbed::SwaySession &session) {
  auto env = session.wayland_client();
  // insert leaves a variable the session has already set as it is; std::nullopt stands for a
  // variable to remove, not an empty one.
  env.insert({{"NO_AT_BRIDGE", "1"},
              {"LANG", "en_US.UTF-8"},
              {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
              {"GDK_BACKEND", std::nullopt}});
  return env;
}

} // namespace

HeadlessSway::HeadlessSway(SwayOptions options)
    : session_(HEADLESS_SWAY_SCRIPT, options.scale, options.nested_weston) {}

EnvironmentChanges HeadlessSway::wayland_client() const {
  return client_base(session_);
}

EnvironmentChanges HeadlessSway::x11_client() const {
  auto env = client_base(session_);
  // With no Wayland display and the backend forced to x11, GTK can't pick Wayland; these
  // assignments replace what the base holds.
  env["WAYLAND_DISPLAY"] = std::nullopt;
  env["GDK_BACKEND"] = "x11";
  env["DISPLAY"] = session_.values().at("DISPLAY");
  return env;
}

EnvironmentChanges HeadlessSway::weston_client() const {
  auto env = client_base(session_);
  // Only the display name changes, so the client connects to weston while sharing the runtime
  // folder with sway's clients.
  env["WAYLAND_DISPLAY"] = session_.values().at("WESTON_DISPLAY");
  return env;
}

CommandResult
HeadlessSway::swaymsg(const std::vector<std::string> &arguments) const {
  std::vector<std::string> argv = {"swaymsg"};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  return run_command_or_fail(argv, wayland_client());
}

std::optional<nlohmann::json>
HeadlessSway::wait_for_window(const std::string &title,
                              std::chrono::milliseconds limit) const {
  std::optional<nlohmann::json> window;
  // The poll's own result is not needed: window stays empty if the time runs out. The title must
  // match in full, and if several windows share it, the last one listed is returned.
  testbed::poll_until(
      [&] {
        for (const auto &shown : session_.windows()) {
          if (shown.title == title) {
            window = nlohmann::json::parse(shown.json);
          }
        }
        return window.has_value();
      },
      limit, 100ms);
  return window;
}

void HeadlessSway::request_close(const nlohmann::json &window) const {
  // The criterion picks one container by its id, such as [con_id=12], so another window with the
  // same title stays open.
  const auto id = std::to_string(window.at("id").get<long>());
  EXPECT_EQ(swaymsg({"[con_id=" + id + "]", "kill"}).exit_status, 0);
}

void HeadlessSway::type_and_enter(const std::string &text) const {
  std::vector<std::string> keys;
  // An empty text adds no argument, which leaves a bare press of Enter.
  if (!text.empty()) {
    keys.push_back(text);
  }
  keys.insert(keys.end(), {"-k", "Return"});
  EXPECT_EQ(checked(session_.type(keys)).exit_status, 0);
}

void HeadlessSway::press(const std::vector<std::string> &keys) const {
  EXPECT_EQ(checked(session_.type(keys)).exit_status, 0);
}

void HeadlessSway::clear_field() const {
  // Ctrl is released before BackSpace, which would otherwise arrive as Ctrl+BackSpace.
  EXPECT_EQ(checked(session_.type(
                        {"-M", "ctrl", "a", "-m", "ctrl", "-k", "BackSpace"}))
                .exit_status,
            0);
}

std::string HeadlessSway::wayland_clipboard() const {
  return checked(session_.clipboard()).output;
}

std::string HeadlessSway::x11_clipboard() const {
  return x_clipboard_text(x11_client());
}

Rectangle content_of(const nlohmann::json &window) {
  // window_rect is relative to rect, so the offsets add up: a rect at 100,50 with a window_rect at
  // 2,25 gives content at 102,75. The size is the inner one alone.
  const auto &outer = window.at("rect");
  const auto &inner = window.at("window_rect");
  return {outer.at("x").get<int>() + inner.at("x").get<int>(),
          outer.at("y").get<int>() + inner.at("y").get<int>(),
          inner.at("width").get<int>(), inner.at("height").get<int>()};
}

std::string ready_for_typing(const HeadlessSway &session,
                             const std::function<std::string()> &clipboard) {
  const auto copied = testbed::wait_until_typing_reaches_field(
      {.type_and_enter =
           [&](const std::string &text) { session.type_and_enter(text); },
       .clear_field = [&] { session.clear_field(); },
       .clipboard = clipboard});
  // Throwing stops a caller from taking a missing text as its baseline for the next clipboard
  // change.
  if (!copied) {
    throw std::runtime_error("typed keys never reached the project field");
  }
  return *copied;
}

} // namespace vortema::testing
