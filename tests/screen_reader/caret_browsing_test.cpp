// Caret browsing as a person sees it: while it is on, the mandate shows a
// caret where the page puts it (at its start, after Shift+Tab from the
// field); while it is off, someone reading with the mouse and no screen
// reader gets no caret in the text. It is on while a client of the
// accessibility bus listens for the caret's moves, or while the desktop says
// that a screen reader runs, and off again once that ends.
#include "accessible.h"
#include "app_harness.h"
#include "orca.h"
#include "window_area.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace vortema::testing {
namespace {

namespace fs = std::filesystem;
using Picture = std::vector<unsigned long>;

// Sets the desktop's switch that says a screen reader runs, as a desktop's
// accessibility settings do, on the session bus of this process.
void switch_screen_reader(bool on) {
  g_autoptr(GDBusConnection) bus =
      g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  ASSERT_TRUE(bus);
  g_autoptr(GError) error = nullptr;
  g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
      bus, "org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties",
      "Set",
      g_variant_new("(ssv)", "org.a11y.Status", "ScreenReaderEnabled",
                    g_variant_new_boolean(on)),
      nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, &error);
  ASSERT_TRUE(reply) << error->message;
}

// Something that turns caret browsing on while it lives, and its end.
struct Reader {
  const char *name;
  std::function<std::shared_ptr<void>(AppSession &)> start;
};

const Reader readers[] = {
    {"ListenerOfThisProcessDeregisters",
     [](AppSession &) -> std::shared_ptr<void> {
       return std::make_shared<EventListener>(
           std::vector<std::string>{"object:text-caret-moved"},
           [](const AtspiEvent &) {});
     }},
    // Killed, it leaves the bus without deregistering.
    {"ProgramListeningLeavesTheBus",
     [](AppSession &) -> std::shared_ptr<void> {
       return std::make_shared<testbed::ChildProcess>(testbed::ChildSetup{
           .argv = {"/usr/bin/python3", "-c",
                    "import pyatspi\n"
                    "pyatspi.Registry.registerEventListener(\n"
                    "    lambda event: None, 'object:text-caret-moved')\n"
                    "pyatspi.Registry.start()\n"},
           .stop_signal = SIGKILL});
     }},
    // Ended as the Orca harness ends it, with a kill.
    {"OrcaEnds",
     [](AppSession &session) -> std::shared_ptr<void> {
       return std::make_shared<Orca>(session.xvfb.display());
     }},
    {"DesktopSwitchesItsScreenReaderOff",
     [](AppSession &) -> std::shared_ptr<void> {
       switch_screen_reader(true);
       return std::shared_ptr<void>(
           nullptr, [](void *) { switch_screen_reader(false); });
     }},
};

// A configuration folder of the test's own, whose GTK settings give a caret
// that never blinks: shown from the start, so that one picture tells
// whether it is drawn. The app gets it as XDG_CONFIG_HOME.
class SteadyCaret {
public:
  SteadyCaret()
      : path_(fs::temp_directory_path() /
              ("vortema-caret-" + std::to_string(getpid()))) {
    fs::create_directories(path_ / "gtk-3.0");
    std::ofstream(path_ / "gtk-3.0" / "settings.ini")
        << "[Settings]\ngtk-cursor-blink-time=2147483647\n";
  }
  ~SteadyCaret() { fs::remove_all(path_); }
  SteadyCaret(const SteadyCaret &) = delete;
  SteadyCaret &operator=(const SteadyCaret &) = delete;
  SteadyCaret(SteadyCaret &&) = delete;
  SteadyCaret &operator=(SteadyCaret &&) = delete;

  const fs::path &path() const { return path_; }

private:
  fs::path path_;
};

// The real app after a draw for "Orion", the keyboard focus in the field.
class CaretBrowsing : public ::testing::TestWithParam<Reader> {
protected:
  void SetUp() override {
    auto environment = accessible_app_environment();
    environment.emplace("XDG_CONFIG_HOME", steady_.path().string());
    session_.emplace(environment);
    x_.emplace(session_->xvfb.display());
    window_ = session_->start(*x_);
    const auto copied = session_->ready_for_typing(window_);
    session_->type_and_enter(window_, "Orion");
    const auto prompt = session_->wait_for_clipboard_change(copied, 30s);
    ASSERT_NE(prompt.find("**Orion**"), std::string::npos) << prompt;
    g_autoptr(AtspiAccessible) app = application_of(session_->app->pid(), 20s);
    ASSERT_TRUE(app) << "the app never showed on the accessibility bus";
    g_autoptr(AtspiAccessible) mandate =
        find(app, [](AtspiAccessible *o) { return role_of(o) == "article"; });
    ASSERT_TRUE(mandate);
    g_autoptr(AtspiAccessible) opening = find(
        mandate, [](AtspiAccessible *o) { return role_of(o) == "paragraph"; });
    ASSERT_TRUE(opening);
    const auto area = window_area_of(opening);
    ASSERT_TRUE(area);
    // With a little room round it, for a caret at its very edge.
    opening_ = {std::max(area->x - 8, 0), std::max(area->y - 4, 0),
                area->width + 16, area->height + 8};
  }

  void press(const std::string &key) {
    ASSERT_EQ(run_command_or_fail({"xdotool", "windowfocus", "--sync",
                                   std::to_string(window_), "key", key},
                                  session_->env)
                  .exit_status,
              0);
  }

  // The opening of the mandate once Shift+Tab has moved the focus from the
  // field round to it and its picture has stayed the same for a second;
  // then Tab goes back to the field. Empty if it never settles.
  Picture opening_after_shift_tab() {
    press("shift+Tab");
    const auto now = [&] {
      return x_->picture(window_, opening_.x, opening_.y, opening_.width,
                         opening_.height);
    };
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
          return at - since >= 1s;
        },
        10s, 20ms);
    press("Tab");
    return settled ? last : Picture{};
  }

  // Whether a caret is drawn in `picture` of the opening, where `without`
  // has none: a line as tall as the text's, where they differ. (They may
  // differ by a pixel or two elsewhere, at the box's rounded corner.)
  // Nullopt for a picture that never settled.
  std::optional<bool> caret_in(const Picture &picture,
                               const Picture &without) const {
    if (picture.empty() || picture.size() != without.size()) {
      return std::nullopt;
    }
    std::vector<int> differing(opening_.width, 0);
    for (std::size_t i = 0; i < picture.size(); ++i) {
      if (picture[i] != without[i]) {
        ++differing[i % opening_.width];
      }
    }
    return std::ranges::max(differing) >= 10;
  }

  SteadyCaret steady_;
  std::optional<AppSession> session_;
  std::optional<XConnection> x_;
  Window window_ = 0;
  WindowArea opening_;
};

TEST_P(CaretBrowsing, ShowsTheCaretOnlyWhileSomethingReadsTheCaret) {
  // The first Shift+Tab after the draw scrolls the mandate into view, by a
  // fraction of a pixel at times; from the second on it is drawn alike.
  opening_after_shift_tab();
  const Picture without = opening_after_shift_tab();
  ASSERT_FALSE(without.empty()) << "the mandate never settled";
  {
    const auto reader = GetParam().start(*session_);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(poll_until(
        [&] { return caret_in(opening_after_shift_tab(), without) == true; },
        20s))
        << "no caret in the mandate while caret browsing should be on";
  }
  EXPECT_TRUE(poll_until(
      [&] { return caret_in(opening_after_shift_tab(), without) == false; },
      20s))
      << "a caret in the mandate after the reader has gone";
}

INSTANTIATE_TEST_SUITE_P(Readers, CaretBrowsing, ::testing::ValuesIn(readers),
                         [](const ::testing::TestParamInfo<Reader> &info) {
                           return std::string(info.param.name);
                         });

} // namespace
} // namespace vortema::testing
