/*
 * Lets tests act on a headless sway session by running command line tools as its clients. The
 * session's values name its sockets and displays; the client functions turn these into
 * environments, and the other calls run swaymsg, wtype and the clipboard readers in them. Windows
 * and clipboard contents change some time after a command returns, so the waiting functions poll.
 * A test that types should first call ready_for_typing, since keys sent too early are lost.
 */
#include "headless_sway.h"
#include "x_clipboard.h"

#include "poll_until.h"

#include <gtest/gtest.h>

namespace vortema::testing {
namespace {

// What every client of the session gets: the session's runtime folder, an
// English locale, no accessibility bus and no session bus, as the app tests
// under Xvfb have.
EnvironmentChanges client_base(const std::map<std::string, std::string> &s) {
  // The std::nullopt entries keep out displays and buses inherited from the test process. Each
  // client function then sets only the display it needs, so a client cannot end up on the
  // developer's own desktop.
  return {{"XDG_RUNTIME_DIR", s.at("XDG_RUNTIME_DIR")},
          {"SWAYSOCK", s.at("SWAYSOCK")},
          {"NO_AT_BRIDGE", "1"},
          {"LANG", "en_US.UTF-8"},
          {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
          {"GDK_BACKEND", std::nullopt},
          {"DISPLAY", std::nullopt},
          {"WAYLAND_DISPLAY", std::nullopt}};
}

std::optional<nlohmann::json> find_window(const nlohmann::json &node,
                                          const std::string &title) {
  // The pid tells windows apart from outputs and workspaces, which have names in sway's tree too.
  if (node.contains("pid") && node.value("name", "") == title) {
    return node;
  }
  // Searches depth first and returns the first match, so of two windows with the same title the
  // earlier in the tree wins. A node without one of these lists is treated as having no children
  // there.
  for (const char *children : {"nodes", "floating_nodes"}) {
    for (const auto &child : node.value(children, nlohmann::json::array())) {
      if (auto found = find_window(child, title)) {
        return found;
      }
    }
  }
  return std::nullopt;
}

} // namespace

HeadlessSway::HeadlessSway(SwayOptions options)
    : session_(HEADLESS_SWAY_SCRIPT, options.scale, options.nested_weston) {}

EnvironmentChanges HeadlessSway::wayland_client() const {
  auto env = client_base(session_.values());
  env["WAYLAND_DISPLAY"] = session_.values().at("WAYLAND_DISPLAY");
  return env;
}

EnvironmentChanges HeadlessSway::x11_client() const {
  auto env = client_base(session_.values());
  env["GDK_BACKEND"] = "x11";
  env["DISPLAY"] = session_.values().at("DISPLAY");
  return env;
}

EnvironmentChanges HeadlessSway::weston_client() const {
  auto env = client_base(session_.values());
  // Looking up WESTON_DISPLAY with at throws if the session has no such value, so the session must
  // have been started with nested_weston.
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
  testbed::poll_until(
      [&] {
        const auto tree = swaymsg({"-t", "get_tree"});
        // A failed swaymsg counts as not found yet, and the next poll asks again.
        if (tree.exit_status == 0) {
          window = find_window(nlohmann::json::parse(tree.output), title);
        }
        return window.has_value();
      },
      limit, 100ms);
  return window;
}

void HeadlessSway::request_close(const nlohmann::json &window) const {
  // The container id picks out this very window even if another has the same title. An id of 7
  // gives "[con_id=7] kill". Success means that sway took the command, not that the window is
  // already gone.
  const auto id = std::to_string(window.at("id").get<long>());
  EXPECT_EQ(swaymsg({"[con_id=" + id + "]", "kill"}).exit_status, 0);
}

void HeadlessSway::type_and_enter(const std::string &text) const {
  // wtype loses the first keys of each call unless it waits a moment first.
  std::vector<std::string> argv = {"wtype", "-s", "300"};
  // With an empty text only Enter is pressed, which submits the field as it stands.
  if (!text.empty()) {
    argv.push_back(text);
  }
  argv.insert(argv.end(), {"-k", "Return"});
  EXPECT_EQ(run_command_or_fail(argv, wayland_client()).exit_status, 0);
}

void HeadlessSway::clear_field() const {
  // Ctrl is pressed with -M and released with -m before BackSpace; still held, it would turn the
  // last key into Ctrl+BackSpace.
  EXPECT_EQ(run_command_or_fail({"wtype", "-s", "300", "-M", "ctrl", "a", "-m",
                                 "ctrl", "-k", "BackSpace"},
                                wayland_client())
                .exit_status,
            0);
}

std::string HeadlessSway::wayland_clipboard() const {
  // Without --no-newline wl-paste may add a line end that is not in the clipboard, and exact
  // comparisons would fail.
  return run_command_or_fail({"wl-paste", "--no-newline"}, wayland_client())
      .output;
}

std::string HeadlessSway::x11_clipboard() const {
  return x_clipboard_text(x11_client());
}

Rectangle content_of(const nlohmann::json &window) {
  const auto &outer = window.at("rect");
  const auto &inner = window.at("window_rect");
  // window_rect is relative to rect, so the offsets are added: a rect at 100,50 with a window_rect
  // at 2,26 puts the content at 102,76. The size comes from the inner rectangle alone.
  return {outer.at("x").get<int>() + inner.at("x").get<int>(),
          outer.at("y").get<int>() + inner.at("y").get<int>(),
          inner.at("width").get<int>(), inner.at("height").get<int>()};
}

std::string wait_for_change(const std::function<std::string()> &read,
                            const std::string &from,
                            std::chrono::milliseconds limit) {
  std::string now;
  testbed::poll_until(
      [&] {
        now = read();
        return now != from;
      },
      limit, 100ms);
  // After a timeout this still equals from, so a caller that needs a change must compare.
  return now;
}

std::string ready_for_typing(const HeadlessSway &session,
                             const std::function<std::string()> &clipboard) {
  // Read before any typing, so that text already on the clipboard is not taken for an answer to
  // the probe.
  std::string copied = clipboard();
  for (int tries = 0; tries < 50; ++tries) {
    session.type_and_enter("probe");
    copied = wait_for_change(clipboard, copied, 3s);
    // The field is emptied after a failed try as well, or leftover letters would join the next
    // probe.
    session.clear_field();
    // A change alone is not enough: if the first keys were lost, the clipboard could change yet
    // hold only "obe". The loop allows 50 tries of up to 3 s of waiting each, about 150 s plus the
    // time the tools take.
    if (copied.find("**probe**") != std::string::npos) {
      return copied;
    }
  }
  ADD_FAILURE() << "typed keys never reached the project field";
  return copied;
}

} // namespace vortema::testing
