#pragma once

#include "command.h"
#include "process_tree.h"
#include "xvfb.h"

// GoogleTest comes before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gio/gio.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vortema::testing {

using namespace std::chrono_literals;

// The real app binary, started with the test's environment plus changes,
// its standard error kept in a file.
class AppProcess {
public:
  explicit AppProcess(const EnvironmentChanges &env);
  ~AppProcess();
  AppProcess(const AppProcess &) = delete;
  AppProcess &operator=(const AppProcess &) = delete;
  AppProcess(AppProcess &&) = delete;
  AppProcess &operator=(AppProcess &&) = delete;

  // The exit status, or nullopt if it is still running after `limit`.
  std::optional<int> wait_for_exit(std::chrono::milliseconds limit = 20s);
  std::string standard_error() const;
  int pid() const;

private:
  GSubprocess *process_ = nullptr;
  std::string stderr_path_;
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

  // The mapped top-level window with this title, waited for.
  std::optional<Window> wait_for_window(const std::string &title,
                                        std::chrono::milliseconds limit = 20s);
  std::string title(Window window);
  // Client area size, without decorations.
  std::pair<int, int> inner_size(Window window);
  XSizeHints size_hints(Window window);
  // Waits until the page has painted its header logo, which it does once its
  // whole document (script included) has been read. False if it never does.
  bool wait_for_page(Window window, std::chrono::milliseconds limit = 20s);
  // Sends a WM_DELETE_WINDOW message, as a window manager's close does.
  void request_close(Window window);

private:
  Display *display_;
};

// An app under its own X server, with the helpers a user's view needs.
struct AppSession {
  Xvfb xvfb;
  EnvironmentChanges env;
  std::optional<AppProcess> app;

  explicit AppSession(EnvironmentChanges extra = {});
  // Starts the app and waits for its window and page; returns the window.
  Window start(XConnection &x);
  // Waits until typed keys reach the project field, which happens a moment
  // after the page is painted, by drawing with a probe name until the probe
  // shows in the clipboard. Leaves the field empty and returns that prompt.
  std::string ready_for_typing(Window window);
  // Types into the focused field of the window and presses Enter.
  void type_and_enter(Window window, const std::string &text);
  std::string clipboard();
  // The app's web content processes, waited for.
  std::vector<int> web_processes();
  // Polls the clipboard until `text` is what it holds, or the time is up.
  std::string wait_for_clipboard_change(const std::string &from,
                                        std::chrono::milliseconds limit = 20s);
};

// Asks `done` every 50 ms until it says yes or the time is up; whether it
// did.
template <typename Predicate>
bool poll_until(Predicate done, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

inline constexpr const char *app_title =
    "VORTEMA — Architecture Decision Randomizer";

} // namespace vortema::testing
