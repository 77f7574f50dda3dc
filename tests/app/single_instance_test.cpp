// One window per app: a second launch under a session bus hands over to the
// running copy, which shows its window again; without a reachable bus every
// copy simply starts on its own. The window also carries the names that let
// a desktop group it under the installed desktop entry.
#include "app_harness.h"

#include "app_identity.h"
#include "desktop_entry.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <fstream>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace vortema::testing {
namespace {

// A session bus as a desktop has, but that starts no services of its own
// (no accessibility bus), so that nothing outlives the test.
constexpr const char *session_bus_configuration = R"xml(<!DOCTYPE busconfig
  PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
  "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)xml";

// A private D-Bus session bus, stopped when the object goes away.
class SessionBus {
public:
  SessionBus() {
    gchar *path = nullptr;
    const int fd = g_file_open_tmp("vortema-bus-XXXXXX.conf", &path, nullptr);
    if (fd < 0) {
      throw std::runtime_error("cannot create the bus configuration");
    }
    close(fd);
    const std::string configuration_path = path;
    g_free(path);
    std::ofstream(configuration_path) << session_bus_configuration;

    const std::string config_option = "--config-file=" + configuration_path;
    GError *error = nullptr;
    process_ =
        g_subprocess_new(GSubprocessFlags(G_SUBPROCESS_FLAGS_STDOUT_PIPE |
                                          G_SUBPROCESS_FLAGS_STDERR_SILENCE),
                         &error, "dbus-daemon", config_option.c_str(),
                         "--nofork", "--print-address", nullptr);
    if (process_ == nullptr) {
      unlink(configuration_path.c_str());
      const std::string reason = error->message;
      g_error_free(error);
      throw std::runtime_error("cannot start dbus-daemon: " + reason);
    }
    // The daemon prints its address once it accepts connections.
    GDataInputStream *out =
        g_data_input_stream_new(g_subprocess_get_stdout_pipe(process_));
    char *line = g_data_input_stream_read_line(out, nullptr, nullptr, nullptr);
    if (line != nullptr) {
      address_ = line;
    }
    g_free(line);
    g_object_unref(out);
    // Read at start-up, the configuration is not needed any longer.
    unlink(configuration_path.c_str());
    if (address_.empty()) {
      throw std::runtime_error("dbus-daemon reported no address");
    }
  }
  ~SessionBus() {
    g_subprocess_send_signal(process_, SIGTERM);
    g_subprocess_wait(process_, nullptr, nullptr);
    g_object_unref(process_);
  }
  SessionBus(const SessionBus &) = delete;
  SessionBus &operator=(const SessionBus &) = delete;
  SessionBus(SessionBus &&) = delete;
  SessionBus &operator=(SessionBus &&) = delete;

  const std::string &address() const { return address_; }

private:
  GSubprocess *process_ = nullptr;
  std::string address_;
};

// Every top-level window titled as the app's, mapped or not.
std::vector<Window> app_windows(XConnection &x) {
  std::vector<Window> found;
  Window root = 0;
  Window parent = 0;
  Window *children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(x.get(), DefaultRootWindow(x.get()), &root, &parent, &children,
                 &count) != 0) {
    for (unsigned int i = 0; i < count; ++i) {
      if (x.title(children[i]) == app_title) {
        found.push_back(children[i]);
      }
    }
    if (children != nullptr) {
      XFree(children);
    }
  }
  return found;
}

bool is_viewable(XConnection &x, Window window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(x.get(), window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

Window input_focus(XConnection &x) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(x.get(), &focus, &revert);
  return focus;
}

// Polls `condition` until it holds or `limit` has passed; returns the last
// result.
template <typename Condition>
bool eventually(Condition condition, std::chrono::milliseconds limit = 20s) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= deadline) {
      return false;
    }
    std::this_thread::sleep_for(50ms);
  }
  return true;
}

std::string utf8_property(XConnection &x, Window window, const char *name) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char *data = nullptr;
  std::string value;
  if (XGetWindowProperty(x.get(), window, XInternAtom(x.get(), name, False), 0,
                         1024, False,
                         XInternAtom(x.get(), "UTF8_STRING", False), &type,
                         &format, &count, &remaining, &data) == Success &&
      data != nullptr) {
    value.assign(reinterpret_cast<const char *>(data), count);
    XFree(data);
  }
  return value;
}

TEST(AppSingleInstance, SecondLaunchShowsTheRunningWindowAndExitsWithZero) {
  const SessionBus bus;
  AppSession session({{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
  XConnection x(session.xvfb.display());
  const Window window = session.start(x);

  // Take the window out of sight and the focus away from it, as minimising
  // it and working in another window would.
  XUnmapWindow(x.get(), window);
  XSetInputFocus(x.get(), PointerRoot, RevertToPointerRoot, CurrentTime);
  XSync(x.get(), False);
  ASSERT_TRUE(eventually([&] { return !is_viewable(x, window); }));

  AppProcess second(session.env);
  EXPECT_EQ(second.wait_for_exit(), 0);
  EXPECT_EQ(second.standard_error(), "");

  EXPECT_TRUE(eventually([&] { return is_viewable(x, window); }))
      << "the running window was not shown again";
  EXPECT_TRUE(eventually([&] { return input_focus(x) == window; }))
      << "the running window did not get the focus";
  EXPECT_EQ(app_windows(x), std::vector<Window>{window});
  EXPECT_EQ(session.app->wait_for_exit(0ms), std::nullopt)
      << "the first copy ended";

  x.request_close(window);
  EXPECT_EQ(session.app->wait_for_exit(), 0);
  EXPECT_EQ(session.app->standard_error(), "");
}

struct UnreachableBusCase {
  const char *name;
  std::optional<std::string> address;
};

class AppWithoutSessionBus
    : public ::testing::TestWithParam<UnreachableBusCase> {};

TEST_P(AppWithoutSessionBus, EveryCopyStartsNormallyWithItsOwnWindow) {
  AppSession session({{"DBUS_SESSION_BUS_ADDRESS", GetParam().address}});
  XConnection x(session.xvfb.display());
  const Window first = session.start(x);

  // Nothing can tell the second copy that a first one runs.
  AppProcess second(session.env);
  ASSERT_TRUE(eventually([&] { return app_windows(x).size() == 2; }))
      << second.standard_error();
  const std::vector<Window> windows = app_windows(x);
  const Window other = windows[0] == first ? windows[1] : windows[0];
  ASSERT_TRUE(eventually([&] { return is_viewable(x, other); }));

  x.request_close(other);
  EXPECT_EQ(second.wait_for_exit(), 0);
  EXPECT_EQ(second.standard_error(), "");
  x.request_close(first);
  EXPECT_EQ(session.app->wait_for_exit(), 0);
  EXPECT_EQ(session.app->standard_error(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppWithoutSessionBus,
    ::testing::Values(UnreachableBusCase{"NoAddress", std::nullopt},
                      UnreachableBusCase{
                          "NoBusAtTheAddress",
                          "unix:path=/nonexistent/vortema-test-bus"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AppDesktopIdentity, WindowCarriesTheDesktopEntrysClassAndApplicationId) {
  const SessionBus bus;
  AppSession session({{"DBUS_SESSION_BUS_ADDRESS", bus.address()}});
  XConnection x(session.xvfb.display());
  const Window window = session.start(x);

  XClassHint hint{};
  ASSERT_NE(XGetClassHint(x.get(), window, &hint), 0);
  const std::string window_class = hint.res_class;
  XFree(hint.res_name);
  XFree(hint.res_class);
  EXPECT_EQ(window_class, desktop_entry_value("StartupWMClass"));
  EXPECT_EQ(utf8_property(x, window, "_GTK_APPLICATION_ID"), application_id);
  EXPECT_EQ(desktop_entry_value("Icon"), application_id);
}

} // namespace
} // namespace vortema::testing
