/*
 * Starts the app under test on a private X display and gives tests the means to watch and drive
 * it. AppProcess owns the process with its temporary folders and error log, XConnection looks at
 * windows and pixels through Xlib, and AppSession joins them with xdotool and clipboard reads. A
 * session first builds the environment, then start() launches the app and waits for its window and
 * first paint, and after that input can be sent. Most waits poll with a time limit and hand back
 * what the last poll saw.
 */
#include "app_harness.h"

#include "x_clipboard.h"
#include <algorithm>

#include "page_pixels.h"
#include "poll_until.h"
#include "typing_ready.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace vortema::testing {
namespace {

using testbed::poll_until;

// The call creates the file, which reserves its name. The descriptor is closed because the child's
// output is directed there by path.
std::string temporary_file_path() {
  g_autofree gchar *path = nullptr;
  const int fd = g_file_open_tmp("vortema-stderr-XXXXXX", &path, nullptr);
  if (fd < 0) {
    throw std::runtime_error("cannot create a temporary file");
  }
  close(fd);
  return path;
}

} // namespace

AppProcess::AppProcess(const EnvironmentChanges &env,
                       const std::vector<std::string> &command)
    : stderr_path_(temporary_file_path()) {
  g_autofree gchar *made = g_dir_make_tmp("vortema-app-home-XXXXXX", nullptr);
  if (made == nullptr) {
    throw std::runtime_error("cannot make the app's folders");
  }
  own_folders_ = made;
  auto environment = env;
  // emplace() leaves an existing entry alone, so a test that sets these variables in `env` keeps
  // its own folders.
  environment.emplace("XDG_CONFIG_HOME", (own_folders_ / "config").string());
  environment.emplace("XDG_CACHE_HOME", (own_folders_ / "cache").string());
  try {
    process_.emplace(testbed::ChildSetup{.argv = command,
                                         .environment = environment,
                                         .stderr_path = stderr_path_});
  } catch (const std::runtime_error &error) {
    // The destructor does not run when the constructor throws, so the file and the folders are
    // removed here.
    unlink(stderr_path_.c_str());
    std::filesystem::remove_all(own_folders_);
    throw std::runtime_error(std::string("cannot start the app: ") +
                             error.what());
  }
}

AppProcess::~AppProcess() {
  // The process goes first: while it runs, it could still write to the folders being removed.
  process_.reset();
  unlink(stderr_path_.c_str());
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(own_folders_, ignored);
}

std::string AppProcess::standard_error() const {
  // Opened afresh at each call, so it can be used while the app runs and gives what has been
  // written so far.
  std::ifstream file(stderr_path_, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

XConnection::XConnection(const std::string &display)
    : display_(XOpenDisplay(display.c_str())) {
  if (display_ == nullptr) {
    throw std::runtime_error("cannot open display " + display);
  }
}

XConnection::~XConnection() { XCloseDisplay(display_); }

std::string XConnection::title(Window window) {
  return utf8_property(window, "_NET_WM_NAME");
}

std::string XConnection::utf8_property(Window window, const char *name) {
  const Atom property = XInternAtom(display_, name, False);
  const Atom utf8 = XInternAtom(display_, "UTF8_STRING", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char *data = nullptr;
  std::string result;
  // The length is counted in 32-bit units, so 1024 reads up to 4096 bytes and a longer text is
  // cut. A property that is missing or of another type gives a count of 0 and thus an empty
  // string.
  if (XGetWindowProperty(display_, window, property, 0, 1024, False, utf8,
                         &type, &format, &count, &remaining,
                         &data) == Success &&
      data != nullptr) {
    result.assign(reinterpret_cast<const char *>(data), count);
    XFree(data);
  }
  return result;
}

std::vector<Window> XConnection::top_level_windows() {
  return children_of(DefaultRootWindow(display_));
}

std::vector<Window> XConnection::children_of(Window window) {
  std::vector<Window> windows;
  Window root = 0;
  Window parent = 0;
  Window *children = nullptr;
  unsigned int count = 0;
  // For a window without children the pointer is null and the count 0, which assigns an empty
  // range. A failed query gives an empty list as well.
  if (XQueryTree(display_, window, &root, &parent, &children, &count) != 0) {
    windows.assign(children, children + count);
    if (children != nullptr) {
      XFree(children);
    }
  }
  return windows;
}

bool XConnection::is_viewable(Window window) {
  XWindowAttributes attributes;
  // The attributes are filled in only if the call succeeds, so its result is tested first.
  // IsViewable also requires every ancestor to be mapped, which a mapped window in an unmapped
  // frame fails.
  return XGetWindowAttributes(display_, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

std::optional<Window>
XConnection::wait_for_window(const std::string &title_text,
                             std::chrono::milliseconds limit,
                             std::chrono::milliseconds interval) {
  std::optional<Window> found;
  poll_until(
      [&] {
        for (const Window top : top_level_windows()) {
          // A window manager that frames the windows it manages holds each
          // in a frame of its own, one level down.
          auto windows = children_of(top);
          // The top-level window itself is tried before its children, for when no window manager
          // has framed it.
          windows.insert(windows.begin(), top);
          for (const Window window : windows) {
            if (is_viewable(window) && title(window) == title_text) {
              found = window;
              return true;
            }
          }
        }
        return false;
      },
      limit, interval);
  return found;
}

std::pair<int, int> XConnection::inner_size(Window window) {
  XWindowAttributes attributes;
  XGetWindowAttributes(display_, window, &attributes);
  return {attributes.width, attributes.height};
}

XSizeHints XConnection::size_hints(Window window) {
  // Zeroed first, so a window without hints comes back with `flags` 0; a field means something
  // only if its flag is set.
  XSizeHints hints{};
  long supplied = 0;
  XGetWMNormalHints(display_, window, &hints, &supplied);
  return hints;
}

bool XConnection::wait_for_page(Window window,
                                std::chrono::milliseconds limit) {
  return poll_until(
      [&] {
        // Samples one pixel of the logo. A dark 0x202830 has channels 32, 40 and 48, a spread of
        // 16, and does not pass the threshold of 64; 0x3366ff spreads from 51 to 255, which is
        // 204, and does.
        const auto logo =
            picture(window, testbed::logo_x, testbed::logo_y, 1, 1);
        return !logo.empty() && testbed::colourful(logo.front());
      },
      limit);
}

std::vector<unsigned long> XConnection::picture(Window window, int x, int y,
                                                int width, int height) {
  // XDestroyImage is a macro: it needs a function around it.
  std::unique_ptr<XImage, void (*)(XImage *)> image(
      XGetImage(display_, window, x, y, static_cast<unsigned>(width),
                static_cast<unsigned>(height), AllPlanes, ZPixmap),
      +[](XImage *taken) { XDestroyImage(taken); });
  std::vector<unsigned long> pixels;
  if (!image) {
    return pixels;
  }
  // Pixels are stored row by row: in a picture 3 wide, column 2 of row 1 is at index 1 * 3 + 2 =
  // 5. The cast makes the multiplication happen in size_t rather than int.
  pixels.reserve(static_cast<std::size_t>(width) * height);
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width; ++column) {
      // Masks off whatever lies above the low 24 bits, such as an alpha byte, so that values
      // compare with 0xRRGGBB colours.
      pixels.push_back(XGetPixel(image.get(), column, row) & 0xffffff);
    }
  }
  return pixels;
}

// Sends the message a window manager sends when the user clicks the close button. It is a request:
// the app decides how to respond, and the window may still exist when this returns.
void XConnection::request_close(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] =
      static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // With an empty event mask the event goes to the client that created the window.
  XSendEvent(display_, window, False, NoEventMask, &event);
  // Without the flush the event could stay in Xlib's buffer until some later call on this
  // connection.
  XFlush(display_);
}

AppSession::AppSession(EnvironmentChanges extra, Bus with)
    : env(std::move(extra)) {
  // The bus has to be started before its address can be put into the environment below.
  if (with == Bus::session) {
    bus.emplace();
  }
  // Entries already given in `extra` win over these defaults, as emplace() does not overwrite.
  env.emplace("DISPLAY", xvfb.display());
  env.emplace("NO_AT_BRIDGE", "1");
  env.emplace("LANG", "en_US.UTF-8");
  // Each app under test stands alone: no session bus unless it is given one.
  env.emplace("DBUS_SESSION_BUS_ADDRESS",
              bus ? std::optional(bus->address()) : std::nullopt);
}

Window AppSession::start(XConnection &x) {
  // Emplacing ends an app left from an earlier start() before the new one is launched.
  app.emplace(env, command);
  const auto window = x.wait_for_window(app_title);
  if (!window) {
    throw std::runtime_error("the app window did not appear; stderr: " +
                             app->standard_error());
  }
  // The window is on screen before its content is, so its appearance alone does not show that the
  // page has been drawn.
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
  // A failed expectation is recorded without stopping the test, and Enter is still sent.
  EXPECT_EQ(run_command_or_fail(command, env).exit_status, 0);
  EXPECT_EQ(run_command_or_fail({"xdotool", "key", "Return"}, env).exit_status,
            0);
}

// Moves the pointer to a point measured from the window's own corner. The commands in `then` run
// in the same xdotool call after the move, so {"click", "1"} presses the left button there.
void AppSession::pointer_at(Window window, int x, int y,
                            const std::vector<std::string> &then) {
  std::vector<std::string> command = {"xdotool",
                                      "windowfocus",
                                      "--sync",
                                      std::to_string(window),
                                      "mousemove",
                                      "--window",
                                      std::to_string(window),
                                      std::to_string(x),
                                      std::to_string(y)};
  command.insert(command.end(), then.begin(), then.end());
  EXPECT_EQ(run_command_or_fail(command, env).exit_status, 0);
}

std::string AppSession::ready_for_typing(Window window) {
  // The callbacks capture locals by reference, which is fine because they are used only during
  // this call.
  const auto copied = testbed::wait_until_typing_reaches_field(
      {.type_and_enter =
           [&](const std::string &text) { type_and_enter(window, text); },
       .clear_field =
           [&] {
             run_command_or_fail({"xdotool", "key", "ctrl+a", "BackSpace"},
                                 env);
           },
       .clipboard = [&] { return clipboard(); }});
  if (!copied) {
    throw std::runtime_error("typed keys never reached the project field");
  }
  // This text can serve as `from` in wait_for_clipboard_change(), so that the probe's own draw is
  // not taken for a new one.
  return *copied;
}

std::string AppSession::clipboard() { return x_clipboard_text(env); }

std::string
AppSession::wait_for_clipboard_change(const std::string &from,
                                      std::chrono::milliseconds limit) {
  return testbed::wait_for_change([&] { return clipboard(); }, from, limit);
}

std::string path_with(DbusLaunch launcher) {
  const std::string folder =
      launcher == DbusLaunch::real ? DBUS_LAUNCH_FOLDER : NO_DBUS_LAUNCH_FOLDER;
  // Either folder must hold an executable dbus-launch, the one for the other launcher too. Coming
  // first in the path, it is found before one installed on the machine.
  if (access((folder + "/dbus-launch").c_str(), X_OK) != 0) {
    throw std::runtime_error("no dbus-launch in " + folder +
                             " (the build fetches it from dbus-x11)");
  }
  const char *path = std::getenv("PATH");
  return folder + ":" + (path != nullptr ? path : "/usr/bin:/bin");
}

std::vector<int> AppSession::processes_left() {
  // A display number is free again once its X server ends, while processes
  // of that earlier session may still run: none started before this test
  // is one the app left behind.
  const auto test_started = testbed::start_time_of(getpid());
  std::vector<int> left;
  // Gives the processes up to 20 seconds to end by themselves; the list returned is that of the
  // last look.
  poll_until(
      [&] {
        left = testbed::processes_with_variable("DISPLAY", xvfb.display());
        std::erase_if(left, [&](int pid) {
          // A process that ended between the two reads has start time 0 and drops out here as
          // well. With the test started at tick 5000, one from tick 4200 is dropped and one from
          // 5100 is kept.
          return testbed::start_time_of(pid) < test_started;
        });
        return left.empty();
      },
      20s, 100ms);
  return left;
}

std::vector<int> AppSession::web_processes() {
  std::vector<int> found;
  // Stops at the first look that finds one, so processes started later are not in the list; it is
  // empty if none appears within 10 seconds.
  poll_until(
      [&] {
        found = descendants_named(app->pid(), web_process_name);
        return !found.empty();
      },
      10s, 100ms);
  return found;
}

// Lists folders as well as files, as paths relative to `root`. Throws if `root` cannot be opened.
std::vector<std::string> files_below(const std::filesystem::path &root) {
  std::vector<std::string> entries;
  for (const auto &entry :
       std::filesystem::recursive_directory_iterator(root)) {
    entries.push_back(std::filesystem::relative(entry.path(), root).string());
  }
  // Directory order is unspecified, so sorting is what makes two listings comparable.
  std::sort(entries.begin(), entries.end());
  return entries;
}

bool is_input_method_folder(const std::string &entry) {
  static const std::regex folder(R"(config/ibus(/bus)?)");
  // The whole entry must match: "config/ibus" and "config/ibus/bus" do, while a file inside them
  // such as "config/ibus/bus/a" does not.
  return std::regex_match(entry, folder);
}

} // namespace vortema::testing
