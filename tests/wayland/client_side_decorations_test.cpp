// The real app under a compositor that leaves the title bar to GTK: a weston
// nested in the headless sway, as GNOME's mutter does too.
#include "app_harness.h"
#include "headless_sway.h"
#include "page_pixels.h"
#include "screen_sharpness.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Where a screenshot shows this exact colour: the smallest rectangle holding
// every such pixel.
Rectangle bounds_of_colour(const Screenshot &picture, std::uint32_t rgb) {
  int left = picture.width;
  int top = picture.height;
  int right = -1;
  int bottom = -1;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      const std::uint8_t *pixel =
          picture.rgb.data() +
          (static_cast<std::size_t>(y) * picture.width + x) * 3;
      if ((static_cast<std::uint32_t>(pixel[0]) << 16 |
           static_cast<std::uint32_t>(pixel[1]) << 8 | pixel[2]) == rgb) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  }
  return right < 0 ? Rectangle{}
                   : Rectangle{left, top, right - left + 1, bottom - top + 1};
}

// The title bar GTK draws is dark like the page below it, not the light
// default theme.
TEST(ClientSideDecorations, TheTitleBarIsDarkLikeThePage) {
  HeadlessSway sway({.nested_weston = true});
  AppProcess app(sway.weston_client());

  // The window's content, found by the page's background colour, which it
  // shows from its first frame.
  std::optional<Screenshot> screen;
  Rectangle content;
  poll_until(
      [&] {
        screen = take_screenshot(sway, {0, 0, 3200, 2000});
        content =
            screen ? bounds_of_colour(*screen, testbed::page_background_pixel)
                   : Rectangle{};
        return content.width >= 1000 && content.height >= 700;
      },
      60s, 500ms);
  ASSERT_TRUE(content.width >= 1000 && content.height >= 700)
      << "no window content in sight: " << content.width << "x"
      << content.height << " at " << content.x << "," << content.y << "\n"
      << app.standard_error();
  ASSERT_GE(content.y, 30) << "no room for a title bar above the content";

  // The bar: a band just above the content, left of the centred title.
  std::vector<int> lightness;
  for (int y = content.y - 30; y < content.y - 6; ++y) {
    for (int x = content.x + 40; x < content.x + content.width / 4; ++x) {
      const std::uint8_t *pixel =
          screen->rgb.data() +
          (static_cast<std::size_t>(y) * screen->width + x) * 3;
      lightness.push_back((pixel[0] * 3 + pixel[1] * 6 + pixel[2]) / 10);
    }
  }
  std::nth_element(lightness.begin(), lightness.begin() + lightness.size() / 2,
                   lightness.end());
  EXPECT_LT(lightness[lightness.size() / 2], 0x50) << "the title bar is light";
}

} // namespace
} // namespace vortema::testing
