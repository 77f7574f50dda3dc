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
constexpr Place copy_button = {1128, 75};
constexpr Place first_switch = {50, 174};
// Between the mandate's card and the status bar.
constexpr Place below_mandate = {800, 824};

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

// Keys pressed after a click in a place of the window.
struct KeysAtPlace {
  const char *name;
  Place at;
  std::vector<std::string> keys;
};

class SelectingAll : public Selecting,
                     public ::testing::WithParamInterface<KeysAtPlace> {};

// Wherever the focus is but in the field, Ctrl+A selects the whole mandate,
// as it shows, and Ctrl+C copies that; "A" with Caps Lock on or Shift held
// is the same key.
TEST_P(SelectingAll, CtrlAAndCtrlCCopyTheMandatesText) {
  ASSERT_NO_FATAL_FAILURE(draw("Apollo"));
  std::vector<std::string> then = {"click", "1", "key"};
  then.insert(then.end(), GetParam().keys.begin(), GetParam().keys.end());
  pointer(GetParam().at, then);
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

INSTANTIATE_TEST_SUITE_P(
    Places, SelectingAll,
    ::testing::Values(
        KeysAtPlace{"InTheMandate", mandate_intro, {"ctrl+a", "ctrl+c"}},
        KeysAtPlace{"BelowTheMandate", below_mandate, {"ctrl+a", "ctrl+c"}},
        KeysAtPlace{"OnTheHeaderWithCapsLock",
                    header_title,
                    {"Caps_Lock", "ctrl+a", "ctrl+c"}},
        KeysAtPlace{"OnCopyWithShift", copy_button, {"ctrl+shift+a", "ctrl+c"}},
        KeysAtPlace{"OnASwitch", first_switch, {"ctrl+a", "ctrl+c"}}),
    [](const auto &info) { return std::string(info.param.name); });

class CopyingNothing : public Selecting,
                       public ::testing::WithParamInterface<KeysAtPlace> {};

// A copy with nothing selected writes nothing: the draw's text stays on the
// clipboard.
TEST_P(CopyingNothing, LeavesTheClipboardAsItWas) {
  ASSERT_NO_FATAL_FAILURE(draw("Apollo"));
  std::vector<std::string> then = {"click", "1", "key"};
  then.insert(then.end(), GetParam().keys.begin(), GetParam().keys.end());
  // Then the whole mandate selected: once it is the PRIMARY selection, the
  // copy before has been handled.
  then.insert(then.end(), {"key", "ctrl+a"});
  pointer(GetParam().at, then);
  std::string primary;
  ASSERT_TRUE(poll_until(
      [&] {
        primary = collapse_white_space(x_primary_text(session.env));
        return primary.ends_with(closing_end);
      },
      10s))
      << primary;
  EXPECT_EQ(session.clipboard(), copied);
}

const std::vector<std::string> ctrl_c_with_caps_lock = {"Caps_Lock", "ctrl+c",
                                                        "Caps_Lock"};

INSTANTIATE_TEST_SUITE_P(
    Places, CopyingNothing,
    ::testing::Values(
        KeysAtPlace{"OnTheHeader", header_title, {"ctrl+c"}},
        KeysAtPlace{"OnTheHeaderWithCapsLock", header_title,
                    ctrl_c_with_caps_lock},
        KeysAtPlace{"BelowTheMandate", below_mandate, {"ctrl+c"}},
        KeysAtPlace{"BelowTheMandateWithCapsLock", below_mandate,
                    ctrl_c_with_caps_lock},
        KeysAtPlace{"OnCopy", copy_button, {"ctrl+c"}},
        KeysAtPlace{"OnCopyWithCapsLock", copy_button, ctrl_c_with_caps_lock},
        KeysAtPlace{"OnTheHeaderCtrlInsert", header_title, {"ctrl+Insert"}}),
    [](const auto &info) { return std::string(info.param.name); });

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
