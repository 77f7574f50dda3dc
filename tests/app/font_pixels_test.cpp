// The window looks the same to the pixel whether the app starts with its own
// choices (its fontconfig configuration, no GTK GL) or with a user's own
// settings in their place: at rest, after a fixed draw, with two lists open
// and at zoom 1.5, on each desktop's fonts.
#include "app_harness.h"
#include "font_setups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace vortema::testing {
namespace {

using Picture = std::vector<unsigned long>;

struct Shot {
  int width = 0;
  int height = 0;
  Picture pixels;
};

Shot shot_of(XConnection &x, Window window) {
  const auto [width, height] = x.inner_size(window);
  return {width, height, x.picture(window, 0, 0, width, height)};
}

// The window's picture once it has stopped changing (transitions and the
// toast over): the same twice, half a second apart; with `from`, only once
// it shows something else than that, so that keys a busy app takes late are
// waited for.
Shot settled(XConnection &x, Window window, const Shot *from = nullptr) {
  if (from != nullptr) {
    EXPECT_TRUE(poll_until(
        [&] { return shot_of(x, window).pixels != from->pixels; }, 20s, 100ms))
        << "the keys changed nothing";
  }
  Shot last;
  const bool still = poll_until(
      [&] {
        Shot now = shot_of(x, window);
        const bool same = !now.pixels.empty() && now.width == last.width &&
                          now.height == last.height &&
                          now.pixels == last.pixels;
        last = std::move(now);
        return same;
      },
      20s, 500ms);
  EXPECT_TRUE(still) << "the window never stopped changing";
  return last;
}

void keys(AppSession &session, Window window,
          const std::vector<std::string> &names) {
  std::vector<std::string> command = {
      "xdotool", "windowfocus", "--sync", std::to_string(window),
      "key",     "--delay",     "100"};
  command.insert(command.end(), names.begin(), names.end());
  EXPECT_EQ(run_command_or_fail(command, session.env).exit_status, 0);
}

// The four pictures of one run of the app in this home.
std::vector<Shot> pictures(const FontHome &home,
                           const EnvironmentChanges &settings) {
  auto env = home.environment();
  env.insert(settings.begin(), settings.end());
  AppSession session(env);
  XConnection x(session.xvfb.display());
  const Window window = session.start(x);
  std::vector<Shot> shots;
  shots.push_back(settled(x, window));

  // A draw for the empty name: Enter in the project field, again until one
  // arrives (a key lost before the page listens draws nothing).
  std::string copied;
  for (int attempt = 0; attempt < 5 && copied.empty(); ++attempt) {
    session.type_and_enter(window, "");
    copied = session.wait_for_clipboard_change("", 5s);
  }
  EXPECT_NE(copied, "") << "no draw was copied";
  std::this_thread::sleep_for(2500ms); // the toast's time on screen
  shots.push_back(settled(x, window));

  // The second category's list opened, then the first's: Tab from the
  // field goes through the three buttons, then switch and arrow of each.
  keys(session, window,
       {"Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Tab", "Return", "shift+Tab",
        "shift+Tab", "Return"});
  shots.push_back(settled(x, window, &shots.back()));

  // Zoom 1.5 needs a window that holds the page's layout at that size.
  EXPECT_EQ(run_command_or_fail({"xdotool", "windowsize", "--sync",
                                 std::to_string(window), "1400", "940"},
                                session.env)
                .exit_status,
            0);
  const Shot resized = settled(x, window);
  // One step at a time, each waited for: 1.1, 1.25, 1.5.
  Shot zoomed = resized;
  for (int step = 0; step < 3; ++step) {
    keys(session, window, {"ctrl+plus"});
    zoomed = settled(x, window, &zoomed);
  }
  shots.push_back(zoomed);
  return shots;
}

class FontPixels : public ::testing::TestWithParam<FontSetup> {};

TEST_P(FontPixels, AreTheSameWithTheAppsOwnStartUpAndTheUsersSettings) {
  const FontHome home(GetParam());
  const auto own = pictures(home, {});
  const auto users = pictures(home, users_own_settings());
  const char *states[] = {"at rest", "after a draw", "with two lists open",
                          "at zoom 1.5"};
  ASSERT_EQ(own.size(), 4u);
  ASSERT_EQ(users.size(), 4u);
  for (std::size_t i = 0; i < own.size(); ++i) {
    SCOPED_TRACE(states[i]);
    ASSERT_EQ(own[i].width, users[i].width);
    ASSERT_EQ(own[i].height, users[i].height);
    ASSERT_EQ(own[i].pixels.size(), users[i].pixels.size());
    std::size_t differing = 0;
    int left = own[i].width, top = own[i].height, right = -1, bottom = -1;
    for (std::size_t p = 0; p < own[i].pixels.size(); ++p) {
      if (own[i].pixels[p] != users[i].pixels[p]) {
        ++differing;
        const int x = static_cast<int>(p) % own[i].width;
        const int y = static_cast<int>(p) / own[i].width;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    EXPECT_EQ(differing, 0u) << "pixels differ between " << left << "," << top
                             << " and " << right << "," << bottom;
    // Each step changed what the window shows.
    if (i > 0) {
      EXPECT_NE(own[i].pixels, own[i - 1].pixels) << "nothing changed";
    }
  }
  EXPECT_EQ(own.back().width, 1400) << "the window was not resized";
}

INSTANTIATE_TEST_SUITE_P(Desktops, FontPixels,
                         ::testing::Values(FontSetup::dejavu_only,
                                           FontSetup::inter_installed,
                                           FontSetup::cantarell_desktop),
                         [](const auto &info) { return name_of(info.param); });

} // namespace
} // namespace vortema::testing
