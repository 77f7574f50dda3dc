// What people expect of any app window: dark from its first frame, zoom
// keys, and the usual editing keys left to the project field.
#include "app_harness.h"
#include "page_pixels.h"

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

  using testbed::colourful;
  using testbed::logo_x;
  using testbed::logo_y;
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

// The page's zoom level as the window shows it: the categories panel is
// 310 CSS pixels wide at any window size, so its width in pixels across the
// middle of the window, from its border to the page's background beyond it,
// is 310 times the level.
class ZoomLevel {
public:
  ZoomLevel(XConnection &x, Window window) : x_(x), window_(window) {}

  double now() const {
    constexpr int panel_css_width = 310;
    const auto [width, height] = x_.inner_size(window_);
    const auto row = x_.picture(window_, 0, height / 2, width, 1);
    const auto background = [&](int column) {
      return row[static_cast<std::size_t>(column)] ==
             testbed::page_background_pixel;
    };
    int left = 0;
    while (left < width && background(left)) {
      ++left;
    }
    // Past the panel: the first few background pixels in a row.
    for (int right = left; right + 4 < width; ++right) {
      if (background(right) && background(right + 1) && background(right + 2) &&
          background(right + 3)) {
        return static_cast<double>(right - left) / panel_css_width;
      }
    }
    return 0;
  }

  // Waits until the level shown is `level` (to within a pixel or two of the
  // panel); returns the last level seen.
  double wait_for(double level) const {
    double seen = 0;
    poll_until(
        [&] {
          seen = now();
          return std::abs(seen - level) < 0.006;
        },
        20s);
    return seen;
  }

private:
  XConnection &x_;
  Window window_;
};

struct ZoomKeys {
  const char *name;
  std::vector<std::string> xdotool; // after moving the pointer over the page
  double level;                     // the level it goes to from 100 %
  const char *reset;                // the key that goes back to 100 %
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

// Each way of zooming goes one step in its direction, and the reset key
// brings back the very picture the page had.
TEST_P(Zoom, GoesOneStepItsWayAndTheResetKeyRestoresThePage) {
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
  const ZoomLevel zoom(x, window);

  session.pointer_at(window, 700, 450, GetParam().xdotool);
  EXPECT_NEAR(zoom.wait_for(GetParam().level), GetParam().level, 0.006);

  ASSERT_EQ(
      run_command_or_fail({"xdotool", "key", GetParam().reset}, session.env)
          .exit_status,
      0);
  EXPECT_TRUE(poll_until([&] { return alike(page(), at_rest); }, 10s))
      << GetParam().reset << " did not restore the page's picture";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Zoom,
    ::testing::Values(
        ZoomKeys{"CtrlPlus", {"key", "ctrl+plus"}, 1.1, "ctrl+0"},
        ZoomKeys{"CtrlEquals", {"key", "ctrl+equal"}, 1.1, "ctrl+0"},
        ZoomKeys{"CtrlMinus", {"key", "ctrl+minus"}, 0.9, "ctrl+0"},
        ZoomKeys{"CtrlKeypadPlus", {"key", "ctrl+KP_Add"}, 1.1, "ctrl+KP_0"},
        ZoomKeys{
            "CtrlKeypadMinus", {"key", "ctrl+KP_Subtract"}, 0.9, "ctrl+KP_0"},
        ZoomKeys{"CtrlScrollUp",
                 {"keydown", "ctrl", "click", "4", "keyup", "ctrl"},
                 1.1,
                 "ctrl+0"},
        ZoomKeys{"CtrlScrollDown",
                 {"keydown", "ctrl", "click", "5", "keyup", "ctrl"},
                 0.9,
                 "ctrl+0"}),
    [](const auto &info) { return info.param.name; });

void press(const AppSession &session, const std::vector<std::string> &keys) {
  if (keys.empty()) {
    return;
  }
  std::vector<std::string> command = {"xdotool", "key", "--delay", "50"};
  command.insert(command.end(), keys.begin(), keys.end());
  ASSERT_EQ(run_command_or_fail(command, session.env).exit_status, 0);
}

void resize(const AppSession &session, Window window, int width, int height) {
  ASSERT_EQ(run_command_or_fail({"xdotool", "windowsize", "--sync",
                                 std::to_string(window), std::to_string(width),
                                 std::to_string(height)},
                                session.env)
                .exit_status,
            0);
}

// The page's layout needs 900 × 600 CSS pixels: zoomed in as far as the keys
// go, the page never grows past that in the window, and a window made
// smaller takes the zoom down with it.
TEST_F(AppTest, ZoomStopsWhereTheLayoutStillFitsTheWindow) {
  const ZoomLevel zoom(x, window);
  const std::vector<std::string> all_the_way_in(8, "ctrl+plus");

  // 1320 × 860, the window's first size: 860 / 600 leaves 143 %.
  press(session, all_the_way_in);
  EXPECT_NEAR(zoom.wait_for(1.43), 1.43, 0.006);

  // The smallest window: back to 100 %, and no further in.
  resize(session, window, 900, 600);
  EXPECT_NEAR(zoom.wait_for(1.0), 1.0, 0.006);
  press(session, all_the_way_in);
  // One step out shows where the keys in had left the level.
  press(session, {"ctrl+minus"});
  EXPECT_NEAR(zoom.wait_for(0.9), 0.9, 0.006);

  // As large again, the zoom goes back up as far as asked, and no further.
  press(session, all_the_way_in);
  resize(session, window, 1320, 860);
  EXPECT_NEAR(zoom.wait_for(1.43), 1.43, 0.006);
}

TEST(DesktopConventions, EditingKeysStillWorkInTheProjectField) {
  AppSession session;
  XConnection x(session.xvfb.display());
  const Window window = session.start(x);
  std::string copied = session.ready_for_typing(window);

  // Ctrl+A and Ctrl+C copy the field's text; Ctrl+V pastes it after itself.
  ASSERT_EQ(run_command_or_fail({"xdotool", "type", "--delay", "5", "Alpha"},
                                session.env)
                .exit_status,
            0);
  ASSERT_EQ(
      run_command_or_fail({"xdotool", "key", "ctrl+a", "ctrl+c"}, session.env)
          .exit_status,
      0);
  copied = session.wait_for_clipboard_change(copied);
  EXPECT_EQ(copied, "Alpha");
  ASSERT_EQ(run_command_or_fail({"xdotool", "key", "End", "ctrl+v", "Return"},
                                session.env)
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
    ASSERT_EQ(
        run_command_or_fail({"xdotool", "key", edit.key, "Return"}, session.env)
            .exit_status,
        0);
    copied = session.wait_for_clipboard_change(copied);
    EXPECT_NE(copied.find(edit.name), std::string::npos)
        << edit.key << ": " << copied;
  }
}

// GTK's own chrome (a title bar it draws, menus) is dark like the page, and
// the window asks the window manager for a dark title bar too.
TEST_F(AppTest, WindowAsksForTheDarkVariantOfItsTheme) {
  EXPECT_EQ(x.utf8_property(window, "_GTK_THEME_VARIANT"), "dark");
}

struct KeyOutsideTheField {
  const char *name;
  std::vector<std::string> in_field; // pressed after typing, in the field
  const char *outside;               // pressed on a category row
  bool name_kept;                    // whether the field still says Alpha
};

class UndoKeys : public AppTest,
                 public ::testing::WithParamInterface<KeyOutsideTheField> {};

// The undo and redo keys belong to the project field: on any other control
// they neither change the field nor take the focus there.
TEST_P(UndoKeys, DoNothingOutsideTheProjectField) {
  const std::string copied = session.ready_for_typing(window);
  ASSERT_EQ(run_command_or_fail({"xdotool", "type", "--delay", "5", "Alpha"},
                                session.env)
                .exit_status,
            0);
  press(session, GetParam().in_field);
  // Past the three buttons to the first category's row, the key there; Space
  // then switches that category off if the row kept the focus, and as many
  // Shift+Tabs lead back to the field for a draw.
  press(session,
        {"Tab", "Tab", "Tab", "Tab", GetParam().outside, "space", "shift+Tab",
         "shift+Tab", "shift+Tab", "shift+Tab", "Return"});
  const std::string drawn = session.wait_for_clipboard_change(copied);
  ASSERT_NE(drawn, copied) << "no draw from the project field";
  EXPECT_EQ(drawn.find("**Alpha**") != std::string::npos, GetParam().name_kept)
      << drawn;
  EXPECT_EQ(drawn.find("## Language & Runtime"), std::string::npos)
      << "the first category's row lost the focus";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, UndoKeys,
    ::testing::Values(KeyOutsideTheField{"CtrlZ", {}, "ctrl+z", true},
                      KeyOutsideTheField{
                          "CtrlShiftZ", {"ctrl+z"}, "ctrl+shift+z", false},
                      KeyOutsideTheField{"CtrlY", {"ctrl+z"}, "ctrl+y", false}),
    [](const auto &info) { return info.param.name; });

} // namespace
} // namespace vortema::testing
