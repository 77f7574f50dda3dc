#pragma once

#include "app_identity.h"
#include "child_process.h"
#include "command.h"
#include "poll_until.h"
#include "process_tree.h"
#include "session_bus.h"
#include "xvfb.h"

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vortema::testing {

using namespace std::chrono_literals;
using testbed::descendants_named;
using testbed::environment_of;
using testbed::poll_until;
using testbed::SessionBus;
using testbed::web_process_name;
using testbed::Xvfb;

// The real app binary (or another command), started with the test's
// environment plus changes, its standard error kept in a file.
class AppProcess {
public:
  explicit AppProcess(const EnvironmentChanges &env,
                      const std::vector<std::string> &command = {
                          VORTEMA_BINARY});
  ~AppProcess();
  AppProcess(const AppProcess &) = delete;
  AppProcess &operator=(const AppProcess &) = delete;
  AppProcess(AppProcess &&) = delete;
  AppProcess &operator=(AppProcess &&) = delete;

  // The exit status, or nullopt if it is still running after `limit`.
  std::optional<int> wait_for_exit(std::chrono::milliseconds limit = 20s) {
    return process_->wait_for_exit(limit);
  }
  // All that the app and its web processes wrote to standard error.
  std::string standard_error() const;
  int pid() const { return process_->pid(); }

private:
  std::string stderr_path_;
  // Settings and cache folders of the app's own where the test gives none,
  // gone with it: an input method's GTK module (IBus) writes into the one,
  // Mesa's shader cache into the other.
  std::filesystem::path own_folders_;
  std::optional<testbed::ChildProcess> process_;
};

// One client connection to an X server.
class XConnection {
public:
  explicit XConnection(const std::string &display);
  ~XConnection();
  XConnection(const XConnection &) = delete;
  XConnection &operator=(const XConnection &) = delete;
  XConnection(XConnection &&) = delete;
  XConnection &operator=(XConnection &&) = delete;

  Display *get() const { return display_; }

  // The mapped top-level window with this title, waited for, looking again
  // every `interval`.
  std::optional<Window>
  wait_for_window(const std::string &title,
                  std::chrono::milliseconds limit = 20s,
                  std::chrono::milliseconds interval = 50ms);
  // Every top-level window, mapped or not.
  std::vector<Window> top_level_windows();
  // The windows right under `window`.
  std::vector<Window> children_of(Window window);
  std::string title(Window window);
  // A text property of the window (UTF8_STRING); empty if it has none.
  std::string utf8_property(Window window, const char *name);
  bool is_viewable(Window window);
  // Client area size, without decorations.
  std::pair<int, int> inner_size(Window window);
  XSizeHints size_hints(Window window);
  // Waits until the page has painted its header logo, which it does once its
  // whole document (script included) has been read. False if it never does.
  bool wait_for_page(Window window, std::chrono::milliseconds limit = 20s);
  // The window's pixels in a rectangle at this moment, as 0xRRGGBB values
  // row by row; empty if they cannot be read.
  std::vector<unsigned long> picture(Window window, int x, int y, int width,
                                     int height);
  // Sends a WM_DELETE_WINDOW message, as a window manager's close does.
  void request_close(Window window);

private:
  Display *display_;
};

// Whether the app gets a D-Bus session bus, as under a desktop session.
enum class Bus { none, session };

// An app under its own X server, with the helpers a user's view needs.
struct AppSession {
  Xvfb xvfb;
  std::optional<SessionBus> bus;
  EnvironmentChanges env;
  // What start() runs.
  std::vector<std::string> command = {VORTEMA_BINARY};
  std::optional<AppProcess> app;

  // Without a session bus, each app under test stands alone; with one, a
  // private bus is started and given to every app of the session.
  explicit AppSession(EnvironmentChanges extra = {}, Bus with = Bus::none);
  // Starts the app and waits for its window and page; returns the window.
  Window start(XConnection &x);
  // Waits until typed keys reach the project field
  // (testbed::wait_until_typing_reaches_field). Leaves the field empty and
  // returns that prompt; throws if they never do.
  std::string ready_for_typing(Window window);
  // Types into the focused field of the window and presses Enter.
  void type_and_enter(Window window, const std::string &text);
  // Focuses the window, moves the pointer to `x`, `y` in it and runs the
  // xdotool commands `then` (clicks, keys) there.
  void pointer_at(Window window, int x, int y,
                  const std::vector<std::string> &then);
  std::string clipboard();
  // The processes still running on this session's display, once those that
  // end with the app have had time to end.
  std::vector<int> processes_left();
  // The app's web content processes, waited for.
  std::vector<int> web_processes();
  // Polls the clipboard until it holds something other than `from`, or the
  // time is up; returns what it holds then.
  std::string wait_for_clipboard_change(const std::string &from,
                                        std::chrono::milliseconds limit = 20s);
};

// The opening that most app tests share: the app started in its own session
// with the given environment changes, its window shown and its page painted.
class AppTest : public ::testing::Test {
protected:
  explicit AppTest(EnvironmentChanges extra = {}, Bus with = Bus::none)
      : session(std::move(extra), with), x(session.xvfb.display()),
        window(session.start(x)) {}

  AppSession session;
  XConnection x;
  const Window window;
};

// The dbus-launch that the app finds on PATH: none, as where dbus-x11 is not
// installed, or the real one from dbus-x11, as on most desktops.
enum class DbusLaunch { absent, real };

// The PATH that gives the app that dbus-launch.
std::string path_with(DbusLaunch launcher);

// Every file and folder below `root`, relative to it, in order.
std::vector<std::string> files_below(const std::filesystem::path &root);

// What GTK's IBus input module makes for every GTK program of the user, the
// app included, where IBus is installed: the empty folder in which it waits
// for the IBus daemon's address (under XDG_CONFIG_HOME, relative to the
// folder that files_below() lists).
bool is_input_method_folder(const std::string &entry);

// The title that the harness finds the app's window by.
inline constexpr const char *app_title = window_title;

} // namespace vortema::testing
