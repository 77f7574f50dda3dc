// The real app under a compositor that leaves the title bar to GTK: a weston
// nested in the headless sway, as GNOME's mutter does too.
#include "app_harness.h"
#include "headless_sway.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

namespace vortema::testing {
namespace {

struct Size {
  int width = 0;
  int height = 0;
};

// The last size a protocol request of this name carried in a WAYLAND_DEBUG
// log: the minimum (set_min_size) or the window geometry (set_window_geometry,
// whose size follows its offset).
std::optional<Size> last_request(const std::string &log,
                                 const std::string &request) {
  const std::regex pattern("-> xdg_\\w+@\\d+\\." + request +
                           "\\((?:-?\\d+, -?\\d+, )?(\\d+), (\\d+)\\)");
  std::optional<Size> last;
  for (auto it = std::sregex_iterator(log.begin(), log.end(), pattern);
       it != std::sregex_iterator(); ++it) {
    last = Size{std::stoi((*it)[1]), std::stoi((*it)[2])};
  }
  return last;
}

TEST(ClientSideDecorations, TheMinimumLeavesTheContentNineHundredBySixHundred) {
  HeadlessSway sway({.nested_weston = true});
  auto env = sway.weston_client();
  env["WAYLAND_DEBUG"] = "client";
  AppProcess app(env);

  // The log of the app's requests to weston, once the window has its size.
  std::string log;
  poll_until(
      [&] {
        log = app.standard_error();
        return last_request(log, "set_min_size") &&
               last_request(log, "set_window_geometry");
      },
      60s, 200ms);
  const auto minimum = last_request(log, "set_min_size");
  const auto geometry = last_request(log, "set_window_geometry");
  ASSERT_TRUE(minimum && geometry) << log.substr(0, 4000);

  // The window opens with 1320 × 860 of content; what the geometry has beyond
  // that is the title bar GTK draws (and borders, if any).
  const Size decoration{geometry->width - 1320, geometry->height - 860};
  EXPECT_GT(decoration.height, 0) << "GTK drew no title bar here";
  EXPECT_EQ(minimum->width - decoration.width, 900);
  EXPECT_EQ(minimum->height - decoration.height, 600);
}

} // namespace
} // namespace vortema::testing
