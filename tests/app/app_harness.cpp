#include "app_harness.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace vortema::testing {
namespace {

std::string temporary_file_path() {
  gchar *path = nullptr;
  const int fd = g_file_open_tmp("vortema-stderr-XXXXXX", &path, nullptr);
  if (fd < 0) {
    throw std::runtime_error("cannot create a temporary file");
  }
  close(fd);
  std::string result = path;
  g_free(path);
  return result;
}

} // namespace

AppProcess::AppProcess(const EnvironmentChanges &env)
    : stderr_path_(temporary_file_path()) {
  GSubprocessLauncher *launcher =
      g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_NONE);
  const auto environment = child_environment(env);
  auto envp = c_strings(environment);
  g_subprocess_launcher_set_environ(launcher,
                                    const_cast<gchar **>(envp.data()));
  g_subprocess_launcher_set_stderr_file_path(launcher, stderr_path_.c_str());
  GError *error = nullptr;
  process_ =
      g_subprocess_launcher_spawn(launcher, &error, VORTEMA_BINARY, nullptr);
  g_object_unref(launcher);
  if (process_ == nullptr) {
    const std::string reason = error->message;
    g_error_free(error);
    throw std::runtime_error("cannot start the app: " + reason);
  }
}

AppProcess::~AppProcess() {
  if (!wait_for_exit(0ms)) {
    g_subprocess_force_exit(process_);
    g_subprocess_wait(process_, nullptr, nullptr);
  }
  g_object_unref(process_);
  unlink(stderr_path_.c_str());
}

std::optional<int> AppProcess::wait_for_exit(std::chrono::milliseconds limit) {
  struct Wait {
    bool done = false;
    bool ended = false;
  } wait;
  GCancellable *cancellable = g_cancellable_new();
  g_subprocess_wait_async(
      process_, cancellable,
      +[](GObject *source, GAsyncResult *result, gpointer data) {
        auto &w = *static_cast<Wait *>(data);
        w.ended = g_subprocess_wait_finish(G_SUBPROCESS(source), result,
                                           nullptr) != FALSE;
        w.done = true;
      },
      &wait);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  do {
    g_main_context_iteration(nullptr, FALSE);
    if (!wait.done) {
      std::this_thread::sleep_for(1ms);
    }
  } while (!wait.done && std::chrono::steady_clock::now() < deadline);
  g_cancellable_cancel(cancellable);
  while (!wait.done) { // a cancelled wait still reports back
    g_main_context_iteration(nullptr, TRUE);
  }
  g_object_unref(cancellable);
  if (!wait.ended) {
    return std::nullopt;
  }
  if (g_subprocess_get_if_signaled(process_)) {
    return 128 + g_subprocess_get_term_sig(process_);
  }
  return g_subprocess_get_exit_status(process_);
}

std::string AppProcess::standard_error() const {
  std::ifstream file(stderr_path_, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

int AppProcess::pid() const {
  const char *id = g_subprocess_get_identifier(process_);
  return id != nullptr ? std::stoi(id) : -1;
}

XConnection::XConnection(const std::string &display)
    : display_(XOpenDisplay(display.c_str())) {
  if (display_ == nullptr) {
    throw std::runtime_error("cannot open display " + display);
  }
}

XConnection::~XConnection() { XCloseDisplay(display_); }

std::string XConnection::title(Window window) {
  const Atom name = XInternAtom(display_, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char *data = nullptr;
  std::string result;
  if (XGetWindowProperty(display_, window, name, 0, 1024, False, utf8, &type,
                         &format, &count, &remaining, &data) == Success &&
      data != nullptr) {
    result.assign(reinterpret_cast<const char *>(data), count);
    XFree(data);
  }
  return result;
}

std::optional<Window>
XConnection::wait_for_window(const std::string &title_text,
                             std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent,
                   &children, &count) != 0) {
      for (unsigned int i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        if (XGetWindowAttributes(display_, children[i], &attributes) != 0 &&
            attributes.map_state == IsViewable &&
            title(children[i]) == title_text) {
          const Window found = children[i];
          XFree(children);
          return found;
        }
      }
      if (children != nullptr) {
        XFree(children);
      }
    }
    std::this_thread::sleep_for(50ms);
  }
  return std::nullopt;
}

std::pair<int, int> XConnection::inner_size(Window window) {
  XWindowAttributes attributes;
  XGetWindowAttributes(display_, window, &attributes);
  return {attributes.width, attributes.height};
}

XSizeHints XConnection::size_hints(Window window) {
  XSizeHints hints{};
  long supplied = 0;
  XGetWMNormalHints(display_, window, &hints, &supplied);
  return hints;
}

bool XConnection::wait_for_page(Window window,
                                std::chrono::milliseconds limit) {
  // A point inside the logo, whose gradient differs from the dark background.
  constexpr int logo_x = 24;
  constexpr int logo_y = 26;
  constexpr unsigned long page_background = 0x060d1a;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    XImage *image =
        XGetImage(display_, window, logo_x, logo_y, 1, 1, AllPlanes, ZPixmap);
    if (image != nullptr) {
      const unsigned long pixel = XGetPixel(image, 0, 0) & 0xffffff;
      XDestroyImage(image);
      if (pixel != 0 && pixel != 0xffffff && pixel != page_background) {
        return true;
      }
    }
    std::this_thread::sleep_for(50ms);
  }
  return false;
}

void XConnection::request_close(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] =
      static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XFlush(display_);
}

std::vector<int> AppSession::web_processes() {
  std::vector<int> found;
  for (int tries = 0; tries < 100 && found.empty(); ++tries) {
    found = descendants_named(app->pid(), web_process_name);
    if (found.empty()) {
      std::this_thread::sleep_for(100ms);
    }
  }
  return found;
}

AppSession::AppSession(EnvironmentChanges extra) : env(std::move(extra)) {
  env.emplace("DISPLAY", xvfb.display());
  env.emplace("NO_AT_BRIDGE", "1");
  env.emplace("LANG", "en_US.UTF-8");
  // Each app under test stands alone: no session bus unless a test gives one.
  env.emplace("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
}

Window AppSession::start(XConnection &x) {
  app.emplace(env);
  const auto window = x.wait_for_window(app_title);
  if (!window) {
    throw std::runtime_error("the app window did not appear; stderr: " +
                             app->standard_error());
  }
  if (!x.wait_for_page(*window)) {
    throw std::runtime_error("the page was never painted");
  }
  return *window;
}

void AppSession::type_and_enter(Window window, const std::string &text) {
  std::vector<std::string> command = {"xdotool", "windowfocus", "--sync",
                                      std::to_string(window)};
  // "type" takes every argument after it as text: Enter goes separately.
  if (!text.empty()) {
    command.insert(command.end(), {"type", "--delay", "5", text});
  }
  EXPECT_EQ(run_command(command, env).exit_status, 0);
  EXPECT_EQ(run_command({"xdotool", "key", "Return"}, env).exit_status, 0);
}

std::string AppSession::ready_for_typing(Window window) {
  std::string copied = clipboard();
  for (int tries = 0; tries < 50; ++tries) {
    type_and_enter(window, "probe");
    copied = wait_for_clipboard_change(copied, 2s);
    run_command({"xdotool", "key", "ctrl+a", "BackSpace"}, env);
    if (copied.find("**probe**") != std::string::npos) {
      return copied;
    }
  }
  ADD_FAILURE() << "typed keys never reached the project field";
  return copied;
}

std::string AppSession::clipboard() {
  return run_command({"xclip", "-o", "-selection", "clipboard"}, env).output;
}

std::string
AppSession::wait_for_clipboard_change(const std::string &from,
                                      std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::string now = clipboard();
  while (now == from && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(100ms);
    now = clipboard();
  }
  return now;
}

} // namespace vortema::testing
