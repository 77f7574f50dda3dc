// Selecting text in the real window with the pointer and keys, as another
// program sees it: what the PRIMARY selection and the clipboard then hold.
#include "app_harness.h"
#include "prompt_text.h"
#include "x_clipboard.h"

#include <gtest/gtest.h>

#include <sstream>

namespace vortema::testing {
namespace {

using testbed::prompt_opening;

// Places in the window at its first size after a draw, in window pixels.
struct Place {
  int x;
  int y;
};
constexpr Place mandate_second_line = {450, 220};
constexpr Place mandate_intro = {500, 291};
constexpr Place status_message = {90, 838};
constexpr Place header_title = {248, 26};
constexpr Place header_totals = {1000, 26};
constexpr Place stats_line = {1200, 838};
constexpr Place field = {500, 75};

constexpr const char *closing_end = "Just make it happen.";

std::string collapse_white_space(const std::string &text) {
  std::istringstream words(text);
  std::string collapsed;
  for (std::string word; words >> word;) {
    collapsed += (collapsed.empty() ? "" : " ") + word;
  }
  return collapsed;
}

class Selecting : public AppTest {
protected:
  void SetUp() override { copied = session.ready_for_typing(window); }

  // Types `typed` and Enter, and waits until the draw for `name` (the
  // field's text by then, `typed` unless given) is on the clipboard.
  void draw(const std::string &name, const std::string &typed = "") {
    session.type_and_enter(window, typed.empty() ? name : typed);
    copied = session.wait_for_clipboard_change(copied);
    ASSERT_NE(copied.find("**" + name + "**"), std::string::npos) << copied;
  }

  // Runs xdotool with the window focused and the pointer over `at` first.
  void pointer(Place at, const std::vector<std::string> &then) {
    session.pointer_at(window, at.x, at.y, then);
  }

  std::string copied; // the clipboard's text at the last look
};

TEST_F(Selecting, ADragFromTheMandateToTheStatusBarSelectsMandateTextOnly) {
  ASSERT_NO_FATAL_FAILURE(draw("Apollo"));
  pointer(mandate_second_line,
          {"mousedown", "1", "mousemove", "--window", std::to_string(window),
           std::to_string(status_message.x), std::to_string(status_message.y),
           "mouseup", "1"});
  std::string primary;
  // The selection is cut at the mandate's end once the page has seen it.
  poll_until(
      [&] {
        primary = collapse_white_space(x_primary_text(session.env));
        return primary.ends_with(closing_end);
      },
      10s);
  EXPECT_TRUE(primary.ends_with(closing_end)) << primary;
  EXPECT_NE(primary.find("Here are the mandated technical decisions:"),
            std::string::npos)
      << primary;
  for (const char *outside : {"Copied to clipboard", "options across"}) {
    EXPECT_EQ(primary.find(outside), std::string::npos) << primary;
  }
}

TEST_F(Selecting, CtrlAAndCtrlCInTheMandateCopyTheMandatesText) {
  ASSERT_NO_FATAL_FAILURE(draw("Apollo"));
  pointer(mandate_intro, {"click", "1", "key", "ctrl+a", "ctrl+c"});
  const std::string drawn = copied;
  copied = session.wait_for_clipboard_change(drawn);
  const std::string text = collapse_white_space(copied);
  EXPECT_TRUE(text.starts_with(prompt_opening)) << text;
  EXPECT_TRUE(text.ends_with(closing_end)) << text;
  // Every decision as it shows: its label, then its pick.
  std::istringstream lines(drawn);
  int decisions = 0;
  for (std::string line; std::getline(lines, line);) {
    if (!line.starts_with("- **")) {
      continue;
    }
    const auto end = line.find("**: ");
    const std::string shown = collapse_white_space(line.substr(4, end - 4) +
                                                   ": " + line.substr(end + 4));
    EXPECT_NE(text.find(shown), std::string::npos) << shown;
    ++decisions;
  }
  EXPECT_EQ(decisions, 34);
}

// Double and triple clicks outside the mandate and the field select nothing:
// what was selected before stays the PRIMARY selection, through a draw that
// comes after them.
TEST_F(Selecting, DoubleAndTripleClicksOutsideTheMandateSelectNothing) {
  // Once this draw is on the clipboard, the page has handled every key
  // before it, the field's own selection included.
  ASSERT_NO_FATAL_FAILURE(draw("Alpha"));
  const std::string primary = x_primary_text(session.env);
  const struct {
    Place at;
    const char *clicks;
  } attempts[] = {{header_title, "2"},
                  {header_title, "3"},
                  {header_totals, "2"},
                  {stats_line, "3"}};
  for (const auto &attempt : attempts) {
    pointer(attempt.at, {"click", "--repeat", attempt.clicks, "1"});
  }
  // A click puts the caret at the end of the name, and a draw follows.
  pointer(field, {"click", "1"});
  ASSERT_NO_FATAL_FAILURE(draw("AlphaBeacon", "Beacon"));
  EXPECT_EQ(x_primary_text(session.env), primary);
}

} // namespace
} // namespace vortema::testing
