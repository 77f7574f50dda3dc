// One window per app: a second launch under a session bus hands over to the
// running copy, which shows its window again; without a reachable bus every
// copy simply starts on its own. The window also carries the names that let
// a desktop group it under the installed desktop entry.
#include "app_harness.h"

#include "desktop_entry.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <thread>

namespace vortema::testing {
namespace {

// Every top-level window titled as the app's, mapped or not.
std::vector<Window> app_windows(XConnection &x) {
  std::vector<Window> found;
  for (const Window window : x.top_level_windows()) {
    if (x.title(window) == app_title) {
      found.push_back(window);
    }
  }
  return found;
}

Window input_focus(XConnection &x) {
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(x.get(), &focus, &revert);
  return focus;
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

class AppSingleInstance : public AppTest {
protected:
  AppSingleInstance() : AppTest({}, Bus::session) {}
};

TEST_F(AppSingleInstance, SecondLaunchShowsTheRunningWindowAndExitsWithZero) {
  // Take the window out of sight and the focus away from it, as minimising
  // it and working in another window would.
  XUnmapWindow(x.get(), window);
  XSetInputFocus(x.get(), PointerRoot, RevertToPointerRoot, CurrentTime);
  XSync(x.get(), False);
  ASSERT_TRUE(poll_until([&] { return !x.is_viewable(window); }, 20s));

  AppProcess second(session.env);
  EXPECT_EQ(second.wait_for_exit(), 0);
  EXPECT_EQ(second.standard_error(), "");

  EXPECT_TRUE(poll_until([&] { return x.is_viewable(window); }, 20s))
      << "the running window was not shown again";
  EXPECT_TRUE(poll_until([&] { return input_focus(x) == window; }, 20s))
      << "the running window did not get the focus";
  EXPECT_EQ(app_windows(x), std::vector<Window>{window});
  EXPECT_EQ(session.app->wait_for_exit(0ms), std::nullopt)
      << "the first copy ended";

  x.request_close(window);
  EXPECT_EQ(session.app->wait_for_exit(), 0);
  EXPECT_EQ(session.app->standard_error(), "");
}

// A second launch while the first still starts (a double click on a
// launcher): whichever registers first keeps its window, and the other asks
// it to present that window and ends, whatever start-up was doing then.
class AppSecondLaunch : public ::testing::TestWithParam<int> {
protected:
  AppSession session{{}, Bus::session};
  XConnection x{session.xvfb.display()};
};

TEST_P(AppSecondLaunch, WhileTheFirstStartsLeavesOneWindowAndNoWarning) {
  AppProcess first(session.env);
  std::this_thread::sleep_for(std::chrono::milliseconds(GetParam()));
  AppProcess second(session.env);
  // The copy that ends is the one that handed over.
  std::optional<int> ended;
  AppProcess *staying = nullptr;
  AppProcess *leaving = nullptr;
  ASSERT_TRUE(poll_until(
      [&] {
        for (auto [one, other] :
             {std::pair{&second, &first}, std::pair{&first, &second}}) {
          if ((ended = one->wait_for_exit(0ms))) {
            leaving = one;
            staying = other;
            return true;
          }
        }
        return false;
      },
      20s))
      << "neither copy ended: " << first.standard_error()
      << second.standard_error();
  EXPECT_EQ(ended, 0);
  EXPECT_EQ(leaving->standard_error(), "");

  const auto window = x.wait_for_window(app_title);
  ASSERT_TRUE(window) << staying->standard_error();
  ASSERT_TRUE(x.wait_for_page(*window));
  EXPECT_EQ(app_windows(x), std::vector<Window>{*window});
  EXPECT_EQ(staying->wait_for_exit(0ms), std::nullopt);

  x.request_close(*window);
  EXPECT_EQ(staying->wait_for_exit(), 0);
  EXPECT_EQ(staying->standard_error(), "");
}

INSTANTIATE_TEST_SUITE_P(AfterMilliseconds, AppSecondLaunch,
                         ::testing::Values(50, 150, 300), [](const auto &info) {
                           return std::to_string(info.param) + "ms";
                         });

struct UnreachableBusCase {
  const char *name;
  std::optional<std::string> address;
  DbusLaunch launcher;
};

class AppWithoutSessionBus
    : public AppTest,
      public ::testing::WithParamInterface<UnreachableBusCase> {
protected:
  AppWithoutSessionBus()
      : AppTest({{"DBUS_SESSION_BUS_ADDRESS", GetParam().address},
                 {"PATH", path_with(GetParam().launcher)}}) {}
};

TEST_P(AppWithoutSessionBus, EveryCopyStartsNormallyWithItsOwnWindow) {
  const Window first = window;
  // Nothing can tell the second copy that a first one runs.
  AppProcess second(session.env);
  ASSERT_TRUE(poll_until([&] { return app_windows(x).size() == 2; }, 20s))
      << second.standard_error();
  const std::vector<Window> windows = app_windows(x);
  const Window other = windows[0] == first ? windows[1] : windows[0];
  ASSERT_TRUE(poll_until([&] { return x.is_viewable(other); }, 20s));

  x.request_close(other);
  EXPECT_EQ(second.wait_for_exit(), 0);
  EXPECT_EQ(second.standard_error(), "");
  x.request_close(first);
  EXPECT_EQ(session.app->wait_for_exit(), 0);
  EXPECT_EQ(session.app->standard_error(), "");
  // No bus was started for them, to outlive them.
  EXPECT_EQ(session.processes_left(), std::vector<int>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppWithoutSessionBus,
    ::testing::Values(
        UnreachableBusCase{"NoAddress", std::nullopt, DbusLaunch::absent},
        UnreachableBusCase{"NoAddressWithDbusLaunch", std::nullopt,
                           DbusLaunch::real},
        UnreachableBusCase{"NoBusAtTheAddress",
                           "unix:path=/nonexistent/vortema-test-bus",
                           DbusLaunch::real}),
    [](const auto &info) { return std::string(info.param.name); });

class AppDesktopIdentity : public AppTest {
protected:
  AppDesktopIdentity() : AppTest({}, Bus::session) {}
};

TEST_F(AppDesktopIdentity, WindowCarriesTheDesktopEntrysClassAndApplicationId) {
  XClassHint hint{};
  ASSERT_NE(XGetClassHint(x.get(), window, &hint), 0);
  const std::string window_class = hint.res_class;
  XFree(hint.res_name);
  XFree(hint.res_class);
  EXPECT_EQ(window_class, desktop_entry_value("StartupWMClass"));
  // The identifier itself, so that a wrong one in the build shows here.
  EXPECT_EQ(utf8_property(x, window, "_GTK_APPLICATION_ID"),
            "io.vortema.Decide");
  EXPECT_EQ(desktop_entry_value("Icon"), "io.vortema.Decide");
}

} // namespace
} // namespace vortema::testing
