// The real app as a person hears it through Orca, the screen reader: what
// Orca says while someone types, presses keys and asks it to read the page.
#include "accessible.h"
#include "app_harness.h"
#include "orca.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace vortema::testing {
namespace {

using namespace std::chrono_literals;

// The real app with its accessibility bridge on, and Orca listening to it,
// the keyboard focus in the project field as far as Orca knows.
class OrcaListening : public ::testing::Test {
protected:
  void SetUp() override {
    session_.emplace(accessible_app_environment());
    x_.emplace(session_->xvfb.display());
    window_ = start_with_a_screen_reader_listening(*session_, *x_);
    copied_ = session_->ready_for_typing(window_);
    web_ = session_->web_processes();
    orca_.emplace(session_->xvfb.display());
    // The window manager that came with Orca gives the window the keyboard
    // once it is activated, as a click on it would.
    EXPECT_EQ(run_command_or_fail({"xdotool", "windowactivate", "--sync",
                                   std::to_string(window_)},
                                  session_->env)
                  .exit_status,
              0);
    // Orca learns where the focus is when it moves: out of the field and
    // back into it.
    press("Tab", "Randomize push button");
    press("shift+Tab", "PROJECT entry");
  }

  // What Orca said, for a test that failed.
  void TearDown() override {
    if (HasFailure() && orca_) {
      for (const auto &utterance : orca_->said()) {
        std::cerr << "Orca: " << utterance << '\n';
      }
    }
  }

  // Presses `key` and waits until Orca says `words` after it.
  void press(const std::string &key, const std::string &words) {
    const std::size_t from = orca_->said().size();
    EXPECT_EQ(
        run_command_or_fail({"xdotool", "key", key}, session_->env).exit_status,
        0);
    EXPECT_TRUE(orca_->wait_until_said(words, from, 60s))
        << "after " << key << ", Orca never said \"" << words << "\"";
  }

  // Types `name` and Enter into the field and waits for the draw to reach the
  // clipboard, and for Orca to say `words`.
  void draw(const std::string &name, const std::string &words) {
    const std::size_t from = orca_->said().size();
    EXPECT_EQ(run_command_or_fail({"xdotool", "type", "--delay", "20", name},
                                  session_->env)
                  .exit_status,
              0);
    EXPECT_EQ(run_command_or_fail({"xdotool", "key", "Return"}, session_->env)
                  .exit_status,
              0);
    copied_ = session_->wait_for_clipboard_change(copied_, 30s);
    EXPECT_NE(copied_.find("**" + name + "**"), std::string::npos) << copied_;
    EXPECT_TRUE(orca_->wait_until_said(words, from, 60s))
        << "after the draw, Orca never said \"" << words << "\"";
  }

  // How many utterances so far hold `words`.
  std::size_t times_said(const std::string &words) const {
    const auto all = orca_->said();
    return std::ranges::count_if(all, [&](const std::string &utterance) {
      return utterance.find(words) != std::string::npos;
    });
  }

  // Whether the page still runs in the web process it started in.
  bool page_lives() { return session_->web_processes() == web_; }

  std::optional<AppSession> session_;
  std::optional<XConnection> x_;
  Window window_ = 0;
  std::string copied_;
  std::vector<int> web_;
  std::optional<Orca> orca_;
};

TEST_F(OrcaListening,
       SaysWhatADrawCopyAndToggleAllDidOnceEachAndLeavesTheFocus) {
  draw("Orion", "34 decisions drawn and copied to the clipboard");
  press("Tab", "Randomize push button");
  press("Tab", "COPY push button");
  press("space", "Copied to the clipboard");
  press("space", "Copied to the clipboard");
  press("Tab", "TOGGLE ALL push button");
  press("space", "0 of 34 subcategories on");
  press("space", "34 of 34 subcategories on");
  // The focus stayed on TOGGLE ALL: one step back is COPY. Orca says this
  // after everything before it, also anything said twice.
  press("shift+Tab", "COPY push button");

  EXPECT_EQ(times_said("34 decisions drawn and copied to the clipboard"), 1U);
  EXPECT_EQ(times_said("Copied to the clipboard"), 2U);
  EXPECT_EQ(times_said("0 of 34 subcategories on"), 1U);
  EXPECT_EQ(times_said("34 of 34 subcategories on"), 1U);
  // The button's caption is read as the word it shows, not its arrow.
  EXPECT_EQ(times_said("clockwise"), 0U);
  EXPECT_TRUE(page_lives());
}

} // namespace
} // namespace vortema::testing

