// What people expect of any app window: dark from its first frame, zoom
// keys, and the usual editing keys left to the project field.
#include "app_harness.h"

#include <X11/Xutil.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

namespace vortema::testing {
namespace {

int brightest_channel(unsigned long pixel) {
  return static_cast<int>(
      std::max({pixel >> 16 & 0xff, pixel >> 8 & 0xff, pixel & 0xff}));
}

TEST(DesktopConventions, WindowIsDarkFromItsFirstFrameUntilThePageShows) {
  AppSession session;
  XConnection x(session.xvfb.display());
  session.app.emplace(session.env);
  const auto window = x.wait_for_window(app_title);
  ASSERT_TRUE(window) << session.app->standard_error();

  // A point of the logo, whose gradient is the first colour (not black,
  // white or a grey) that the page paints.
  constexpr int logo_x = 24;
  constexpr int logo_y = 26;
  const auto colourful = [](unsigned long pixel) {
    const int r = static_cast<int>(pixel >> 16 & 0xff);
    const int g = static_cast<int>(pixel >> 8 & 0xff);
    const int b = static_cast<int>(pixel & 0xff);
    return std::max({r, g, b}) - std::min({r, g, b}) > 0x40;
  };
  int frames_before_page = 0;
  int brightest = 0;
  std::vector<unsigned long> frame;
  poll_until(
      [&] {
        const auto [width, height] = x.inner_size(*window);
        frame = x.picture(*window, 0, 0, width, height);
        if (frame.empty() ||
            colourful(
                frame[static_cast<std::size_t>(logo_y) * width + logo_x])) {
          return true; // no picture, or the page shows
        }
        ++frames_before_page;
        for (const unsigned long pixel : frame) {
          brightest = std::max(brightest, brightest_channel(pixel));
        }
        return false;
      },
      20s, 0ms);
  ASSERT_FALSE(frame.empty());
  EXPECT_GT(frames_before_page, 0) << "the page showed before any frame";
  // Black or the page's own background, never a light theme or white.
  EXPECT_LE(brightest, 0x40) << std::hex << "a channel reached 0x" << brightest;
}

struct ZoomKeys {
  const char *name;
  std::vector<std::string> xdotool; // after moving the pointer over the page
};

class Zoom : public AppTest, public ::testing::WithParamInterface<ZoomKeys> {};

// Two pictures of the page alike but for the shade of an anti-aliased edge,
// which may come out one step apart after the page was drawn at another zoom.
bool alike(const std::vector<unsigned long> &a,
           const std::vector<unsigned long> &b) {
  constexpr int edge_shades = 2;
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](unsigned long p, unsigned long q) {
                      for (int shift : {16, 8, 0}) {
                        const int d = static_cast<int>(p >> shift & 0xff) -
                                      static_cast<int>(q >> shift & 0xff);
                        if (d > edge_shades || d < -edge_shades) {
                          return false;
                        }
                      }
                      return true;
                    });
}

// Zoom changes the picture of the page, and Ctrl+0 brings back the picture
// it had.
TEST_P(Zoom, ChangesThePageAndControlZeroRestoresIt) {
  // The prompt panel, away from the field's blinking caret.
  const auto page = [&] { return x.picture(window, 340, 130, 960, 700); };
  std::vector<unsigned long> at_rest;
  ASSERT_TRUE(poll_until(
      [&] {
        auto before = page();
        std::this_thread::sleep_for(300ms);
        at_rest = page();
        return at_rest == before;
      },
      20s))
      << "the page never came to rest";

  std::vector<std::string> command = {"xdotool",
                                      "windowfocus",
                                      "--sync",
                                      std::to_string(window),
                                      "mousemove",
                                      "--window",
                                      std::to_string(window),
                                      "700",
                                      "450"};
  command.insert(command.end(), GetParam().xdotool.begin(),
                 GetParam().xdotool.end());
  ASSERT_EQ(run_command(command, session.env).exit_status, 0);
  EXPECT_TRUE(poll_until([&] { return !alike(page(), at_rest); }, 10s))
      << "the page did not zoom";

  ASSERT_EQ(run_command({"xdotool", "key", "ctrl+0"}, session.env).exit_status,
            0);
  EXPECT_TRUE(poll_until([&] { return alike(page(), at_rest); }, 10s))
      << "Ctrl+0 did not restore the page's picture";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Zoom,
    ::testing::Values(
        ZoomKeys{"CtrlPlus", {"key", "ctrl+plus"}},
        ZoomKeys{"CtrlEquals", {"key", "ctrl+equal"}},
        ZoomKeys{"CtrlMinus", {"key", "ctrl+minus"}},
        ZoomKeys{"CtrlScrollUp",
                 {"keydown", "ctrl", "click", "4", "keyup", "ctrl"}},
        ZoomKeys{"CtrlScrollDown",
                 {"keydown", "ctrl", "click", "5", "keyup", "ctrl"}}),
    [](const auto &info) { return info.param.name; });

TEST(DesktopConventions, EditingKeysStillWorkInTheProjectField) {
  AppSession session;
  XConnection x(session.xvfb.display());
  const Window window = session.start(x);
  std::string copied = session.ready_for_typing(window);

  // Ctrl+A and Ctrl+C copy the field's text; Ctrl+V pastes it after itself.
  ASSERT_EQ(
      run_command({"xdotool", "type", "--delay", "5", "Alpha"}, session.env)
          .exit_status,
      0);
  ASSERT_EQ(run_command({"xdotool", "key", "ctrl+a", "ctrl+c"}, session.env)
                .exit_status,
            0);
  copied = session.wait_for_clipboard_change(copied);
  EXPECT_EQ(copied, "Alpha");
  ASSERT_EQ(
      run_command({"xdotool", "key", "End", "ctrl+v", "Return"}, session.env)
          .exit_status,
      0);
  copied = session.wait_for_clipboard_change(copied);
  EXPECT_NE(copied.find("**AlphaAlpha**"), std::string::npos) << copied;

  // Ctrl+Z takes the paste back, Ctrl+Shift+Z brings it again.
  const struct {
    const char *key;
    const char *name;
  } edits[] = {{"ctrl+z", "**Alpha**"}, {"ctrl+shift+z", "**AlphaAlpha**"}};
  for (const auto &edit : edits) {
    ASSERT_EQ(run_command({"xdotool", "key", edit.key, "Return"}, session.env)
                  .exit_status,
              0);
    copied = session.wait_for_clipboard_change(copied);
    EXPECT_NE(copied.find(edit.name), std::string::npos)
        << edit.key << ": " << copied;
  }
}

} // namespace
} // namespace vortema::testing
