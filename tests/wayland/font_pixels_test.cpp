// The window of the app as a Wayland client looks the same to the pixel
// whether the app starts with its own choices (its fontconfig configuration,
// no GTK GL) or with a user's own settings in their place: at rest, after a
// fixed draw, with two lists open and in a larger window, on each desktop's
// fonts.
#include "app_harness.h"
#include "font_setups.h"
#include "headless_sway.h"
#include "screen_sharpness.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

namespace vortema::testing {
namespace {

// The window's content now, if it can be taken.
std::optional<Screenshot> content(const HeadlessSway &sway) {
  const auto window = sway.wait_for_window(app_title);
  if (!window) {
    return std::nullopt;
  }
  return take_screenshot(sway, content_of(*window));
}

// The window's content once it has stopped changing: the same twice, half a
// second apart; with `from`, only once it shows something else than that, so
// that keys a busy app takes late are waited for.
Screenshot settled(const HeadlessSway &sway, const Screenshot *from = nullptr) {
  if (from != nullptr) {
    EXPECT_TRUE(poll_until(
        [&] {
          const auto now = content(sway);
          return now && now->rgb != from->rgb;
        },
        20s, 100ms))
        << "the window never changed";
  }
  Screenshot last;
  const bool still = poll_until(
      [&] {
        const auto window = sway.wait_for_window(app_title);
        if (!window) {
          return false;
        }
        auto now = take_screenshot(sway, content_of(*window));
        if (!now) {
          return false;
        }
        const bool same = now->width == last.width &&
                          now->height == last.height && now->rgb == last.rgb;
        last = std::move(*now);
        return same;
      },
      20s, 500ms);
  EXPECT_TRUE(still) << "the window never stopped changing";
  return last;
}

std::vector<std::string> repeated(const std::string &key, int times) {
  std::vector<std::string> keys = {"-d", "100"};
  for (int i = 0; i < times; ++i) {
    keys.insert(keys.end(), {"-k", key});
  }
  return keys;
}

std::vector<Screenshot> pictures(const FontHome &home,
                                 const EnvironmentChanges &settings) {
  HeadlessSway sway;
  auto env = sway.wayland_client();
  for (const auto &[name, value] : home.environment()) {
    env.insert_or_assign(name, value);
  }
  for (const auto &[name, value] : settings) {
    env.insert_or_assign(name, value);
  }
  AppProcess app(env);
  if (!sway.wait_for_window(app_title)) {
    ADD_FAILURE() << "no window; " << app.standard_error();
    return {};
  }
  std::vector<Screenshot> shots;
  shots.push_back(settled(sway));

  // A draw for the empty name: Enter, again until one arrives.
  std::string copied;
  for (int attempt = 0; attempt < 5 && copied.empty(); ++attempt) {
    sway.type_and_enter("");
    copied = wait_for_change([&] { return sway.wayland_clipboard(); }, "", 5s);
  }
  EXPECT_NE(copied, "") << "no draw was copied";
  std::this_thread::sleep_for(2500ms); // the toast's time on screen
  shots.push_back(settled(sway));

  // The second category's list opened, then the first's.
  auto keys = repeated("Tab", 7);
  keys.insert(keys.end(), {"-k", "Return", "-M", "shift", "-k", "Tab", "-k",
                           "Tab", "-m", "shift", "-k", "Return"});
  sway.press(keys);
  shots.push_back(settled(sway, &shots.back()));

  // A larger window. (Zoom keys typed through wtype change nothing here;
  // the X11 test takes the zoomed pictures.)
  EXPECT_EQ(sway.swaymsg({"[title=\"^VORTEMA\"]", "resize", "set", "width",
                          "1400", "px", "height", "940", "px"})
                .exit_status,
            0);
  shots.push_back(settled(sway, &shots.back()));
  return shots;
}

class WaylandFontPixels : public ::testing::TestWithParam<FontSetup> {};

TEST_P(WaylandFontPixels, AreTheSameWithTheAppsOwnStartUpAndTheUsersSettings) {
  const FontHome home(GetParam());
  const auto own = pictures(home, {});
  const auto users = pictures(home, users_own_settings());
  const char *states[] = {"at rest", "after a draw", "with two lists open",
                          "in a larger window"};
  ASSERT_EQ(own.size(), 4u);
  ASSERT_EQ(users.size(), 4u);
  for (std::size_t i = 0; i < own.size(); ++i) {
    SCOPED_TRACE(states[i]);
    ASSERT_EQ(own[i].width, users[i].width);
    ASSERT_EQ(own[i].height, users[i].height);
    std::size_t differing = 0;
    for (std::size_t p = 0; p + 2 < own[i].rgb.size(); p += 3) {
      differing += own[i].rgb[p] != users[i].rgb[p] ||
                           own[i].rgb[p + 1] != users[i].rgb[p + 1] ||
                           own[i].rgb[p + 2] != users[i].rgb[p + 2]
                       ? 1
                       : 0;
    }
    EXPECT_EQ(differing, 0u) << "pixels differ";
    if (i > 0) {
      EXPECT_NE(own[i].rgb, own[i - 1].rgb) << "nothing changed";
    }
  }
  EXPECT_GT(own.back().width, own.front().width)
      << "the window was not resized";
}

INSTANTIATE_TEST_SUITE_P(Desktops, WaylandFontPixels,
                         ::testing::Values(FontSetup::dejavu_only,
                                           FontSetup::inter_installed,
                                           FontSetup::cantarell_desktop),
                         [](const auto &info) { return name_of(info.param); });

} // namespace
} // namespace vortema::testing
