// The project field's caret as a user sees it: after input it blinks as the
// desktop's settings say, for their timeout, then stays shown and steady, as
// in GTK's own text fields; the desktop's settings are followed when they
// change, as a settings panel changes them (XSETTINGS).
#include "app_harness.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>

namespace vortema::testing {
namespace {

namespace fs = std::filesystem;
using Picture = std::vector<unsigned long>;

// The left end of the project field, where its caret is while it is empty.
constexpr int field_x = 100;
constexpr int field_y = 62;
constexpr int field_width = 200;
constexpr int field_height = 28;

// Blinks of 200 ms on and 200 ms off: three whole blinks fit in this time.
constexpr const char *quick_blinks = "gtk-cursor-blink-time=400\n";
constexpr auto three_blinks = 1200ms;

// A configuration folder of the test's own, with GTK settings in it; the
// app gets it as XDG_CONFIG_HOME.
class GtkConfiguration {
public:
  explicit GtkConfiguration(const std::string &settings)
      : path_(fs::temp_directory_path() /
              ("vortema-gtk-" + std::to_string(getpid()))) {
    fs::create_directories(path_ / "gtk-3.0");
    std::ofstream(path_ / "gtk-3.0" / "settings.ini") << "[Settings]\n"
                                                      << settings;
  }
  ~GtkConfiguration() { fs::remove_all(path_); }
  GtkConfiguration(const GtkConfiguration &) = delete;
  GtkConfiguration &operator=(const GtkConfiguration &) = delete;
  GtkConfiguration(GtkConfiguration &&) = delete;
  GtkConfiguration &operator=(GtkConfiguration &&) = delete;

  const fs::path &path() const { return path_; }

private:
  fs::path path_;
};

// The desktop's settings as an X desktop hands them to its applications:
// an XSETTINGS manager (xsettingsd), changed while it runs.
class DesktopSettings {
public:
  DesktopSettings(XConnection &x, const AppSession &session,
                  const std::string &settings)
      : path_(fs::temp_directory_path() /
              ("vortema-xsettings-" + std::to_string(getpid()))) {
    write(settings);
    daemon_.emplace(testbed::ChildSetup{
        {"xsettingsd", "-c", path_.string()},
        session.env,
        G_SUBPROCESS_FLAGS_STDERR_SILENCE,
    });
    const Atom selection = XInternAtom(x.get(), "_XSETTINGS_S0", False);
    if (!poll_until(
            [&] { return XGetSelectionOwner(x.get(), selection) != None; },
            10s)) {
      throw std::runtime_error("xsettingsd did not start");
    }
  }
  ~DesktopSettings() {
    daemon_.reset();
    fs::remove(path_);
  }
  DesktopSettings(const DesktopSettings &) = delete;
  DesktopSettings &operator=(const DesktopSettings &) = delete;
  DesktopSettings(DesktopSettings &&) = delete;
  DesktopSettings &operator=(DesktopSettings &&) = delete;

  void change(const std::string &settings) {
    write(settings);
    ASSERT_EQ(kill(daemon_->pid(), SIGHUP), 0);
  }

private:
  void write(const std::string &settings) { std::ofstream(path_) << settings; }

  fs::path path_;
  std::optional<testbed::ChildProcess> daemon_;
};

class CaretWatch {
public:
  CaretWatch(XConnection &x, Window window) : x_(x), window_(window) {}

  Picture now() {
    return x_.picture(window_, field_x, field_y, field_width, field_height);
  }

  // The different pictures of the field over `span`, in the order first
  // seen.
  std::vector<Picture> pictures_over(std::chrono::milliseconds span) {
    std::vector<Picture> seen;
    const auto end = std::chrono::steady_clock::now() + span;
    poll_until(
        [&] {
          auto picture = now();
          if (std::find(seen.begin(), seen.end(), picture) == seen.end()) {
            seen.push_back(std::move(picture));
          }
          return std::chrono::steady_clock::now() >= end;
        },
        span + 1s, 20ms);
    return seen;
  }

  // The field's picture once it has stayed the same for three whole
  // blinks; empty if it never does within `limit`.
  Picture steady_picture(std::chrono::milliseconds limit = 20s) {
    Picture last = now();
    auto since = std::chrono::steady_clock::now();
    const bool settled = poll_until(
        [&] {
          auto picture = now();
          const auto at = std::chrono::steady_clock::now();
          if (picture != last) {
            last = std::move(picture);
            since = at;
          }
          return at - since >= three_blinks;
        },
        limit, 20ms);
    return settled ? last : Picture{};
  }

private:
  XConnection &x_;
  Window window_;
};

int brightness(unsigned long pixel) {
  return static_cast<int>((pixel >> 16 & 0xff) + (pixel >> 8 & 0xff) +
                          (pixel & 0xff));
}

// Of the two pictures of a blinking caret, the one that shows it: the caret
// is drawn in the text colour, lighter than the field.
Picture caret_shown(const std::vector<Picture> &blink) {
  long lighter = 0;
  for (std::size_t i = 0; i < blink[0].size(); ++i) {
    lighter += brightness(blink[0][i]) - brightness(blink[1][i]);
  }
  return lighter > 0 ? blink[0] : blink[1];
}

// A key that reaches the field and changes nothing in it: the caret is at
// the end of the empty field already.
void press_a_key(AppSession &session) {
  ASSERT_EQ(
      run_command_or_fail({"xdotool", "key", "Right"}, session.env).exit_status,
      0);
}

// Presses a key and sees the caret blink: the field takes exactly two
// pictures. Returns the one with the caret shown.
Picture blinks_after_a_key(AppSession &session, CaretWatch &caret) {
  press_a_key(session);
  const auto blink = caret.pictures_over(three_blinks);
  EXPECT_EQ(blink.size(), 2u) << "the caret does not blink after a key";
  return blink.size() == 2 ? caret_shown(blink) : Picture{};
}

class CaretRest : public ::testing::Test {
protected:
  explicit CaretRest(const std::string &settings)
      : configuration(settings),
        session({{"XDG_CONFIG_HOME", configuration.path().string()}}),
        x(session.xvfb.display()) {}

  // Starts the app, makes sure typed keys reach the field, and waits until
  // the field shows nothing but its caret: the keys typed to get there have
  // been drawn, and so has the field's focus.
  void start() {
    window = session.start(x);
    session.ready_for_typing(window);
    CaretWatch caret(x, window);
    ASSERT_TRUE(poll_until(
        [&] { return caret.pictures_over(three_blinks).size() <= 2; }, 20s));
  }

  GtkConfiguration configuration;
  AppSession session;
  XConnection x;
  Window window = 0;
};

class CaretRestWithShortTimeout : public CaretRest {
protected:
  CaretRestWithShortTimeout()
      : CaretRest(std::string(quick_blinks) + "gtk-cursor-blink-timeout=2\n") {}
};

TEST_F(CaretRestWithShortTimeout, BlinksAfterEachKeyThenRestsShownAndSteady) {
  ASSERT_NO_FATAL_FAILURE(start());
  CaretWatch caret(x, window);
  // A resting caret that stopped by chance in its shown half would pass
  // once: each round is another chance to see it stop hidden.
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const Picture shown = blinks_after_a_key(session, caret);
    ASSERT_FALSE(shown.empty());
    const Picture rest = caret.steady_picture();
    ASSERT_FALSE(rest.empty()) << "the caret never stops blinking";
    EXPECT_TRUE(rest == shown) << "the caret rests hidden";
  }
}

TEST_F(CaretRestWithShortTimeout, AClickInTheFieldWakesARestingCaret) {
  ASSERT_NO_FATAL_FAILURE(start());
  // The pointer rests over the field first, so that its hover look is not
  // taken for a blink.
  ASSERT_EQ(run_command_or_fail({"xdotool", "mousemove", "--window",
                                 std::to_string(window),
                                 std::to_string(field_x + field_width / 2),
                                 std::to_string(field_y + field_height / 2)},
                                session.env)
                .exit_status,
            0);
  CaretWatch caret(x, window);
  const Picture shown = blinks_after_a_key(session, caret);
  ASSERT_FALSE(shown.empty());
  ASSERT_TRUE(caret.steady_picture() == shown) << "the caret never rests";

  ASSERT_EQ(
      run_command_or_fail({"xdotool", "click", "1"}, session.env).exit_status,
      0);
  EXPECT_EQ(caret.pictures_over(three_blinks).size(), 2u)
      << "the caret does not blink after a click";
  EXPECT_TRUE(caret.steady_picture() == shown) << "the caret rests hidden";
}

TEST_F(CaretRestWithShortTimeout, AWindowNeverTypedIntoRestsItsCaretToo) {
  session.app.emplace(session.env);
  const auto shown = x.wait_for_window(app_title);
  ASSERT_TRUE(shown) << session.app->standard_error();
  window = *shown;
  // The window gets the keyboard focus as soon as it shows, as a window
  // manager gives it, and nothing ever reaches the field: its caret blinks
  // and must come to rest all the same.
  ASSERT_EQ(run_command_or_fail(
                {"xdotool", "windowfocus", "--sync", std::to_string(window)},
                session.env)
                .exit_status,
            0);
  ASSERT_TRUE(x.wait_for_page(window));
  CaretWatch caret(x, window);
  EXPECT_FALSE(caret.steady_picture(10s).empty())
      << "the caret never stops blinking";
}

class CaretRestWithBlinkingOff : public CaretRest {
protected:
  CaretRestWithBlinkingOff()
      : CaretRest(std::string(quick_blinks) + "gtk-cursor-blink=false\n" +
                  "gtk-cursor-blink-timeout=2\n") {}
};

TEST_F(CaretRestWithBlinkingOff, CaretIsSteadyAndShownFromTheStart) {
  ASSERT_NO_FATAL_FAILURE(start());
  CaretWatch caret(x, window);
  press_a_key(session);
  const auto first = caret.pictures_over(three_blinks);
  ASSERT_EQ(first.size(), 1u) << "the caret blinks with blinking off";

  // The desktop switches blinking on: the next key makes the caret blink,
  // and its shown half is what the field showed all along.
  DesktopSettings desktop(x, session, "Net/CursorBlink 1\n");
  const Picture shown = blinks_after_a_key(session, caret);
  EXPECT_TRUE(shown == first.front()) << "the steady caret was hidden";
  EXPECT_TRUE(caret.steady_picture() == shown);
}

// A change on the desktop while the caret blinks: it comes to rest at once,
// long before the 30 s timeout in settings.ini.
class CaretRestFollowsTheDesktop
    : public CaretRest,
      public ::testing::WithParamInterface<const char *> {
protected:
  CaretRestFollowsTheDesktop()
      : CaretRest(std::string(quick_blinks) + "gtk-cursor-blink-timeout=30\n") {
  }
};

TEST_P(CaretRestFollowsTheDesktop, ChangeWhileBlinkingRestsTheCaret) {
  ASSERT_NO_FATAL_FAILURE(start());
  DesktopSettings desktop(x, session, "Net/CursorBlink 1\n");
  CaretWatch caret(x, window);
  const Picture shown = blinks_after_a_key(session, caret);
  ASSERT_FALSE(shown.empty());

  desktop.change(GetParam());
  const Picture rest = caret.steady_picture(10s);
  ASSERT_FALSE(rest.empty()) << "the caret still blinks after " << GetParam();
  EXPECT_TRUE(rest == shown) << "the caret rests hidden";
}

INSTANTIATE_TEST_SUITE_P(Settings, CaretRestFollowsTheDesktop,
                         ::testing::Values("Net/CursorBlink 0\n",
                                           "Net/CursorBlink 1\n"
                                           "Gtk/CursorBlinkTimeout 1\n"));

} // namespace
} // namespace vortema::testing
