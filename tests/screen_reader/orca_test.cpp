// The real app as a person hears it through Orca, the screen reader: what
// Orca says while someone types, presses keys and asks it to read the page.
#include "accessible.h"
#include "app_harness.h"
#include "orca.h"
#include "poll_until.h"
#include "x_clipboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sstream>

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
    enter_and_hear(name, words, from);
  }

  // The same with `name` pasted from another program, as characters beyond
  // ASCII come most dependably. Returns the prompt text.
  std::string paste_and_draw(const std::string &name,
                             const std::string &words) {
    const auto owner = offer_clipboard_text(name, session_->env);
    copied_ = name;
    const std::size_t from = orca_->said().size();
    EXPECT_EQ(run_command_or_fail({"xdotool", "key", "ctrl+v"}, session_->env)
                  .exit_status,
              0);
    enter_and_hear(name, words, from);
    return copied_;
  }

  // Presses Enter in the field holding `name` and waits for the draw to
  // reach the clipboard, and for Orca to say `words` after its `from`th
  // utterance.
  void enter_and_hear(const std::string &name, const std::string &words,
                      std::size_t from) {
    EXPECT_EQ(run_command_or_fail({"xdotool", "key", "Return"}, session_->env)
                  .exit_status,
              0);
    copied_ = session_->wait_for_clipboard_change(copied_, 30s);
    EXPECT_NE(copied_.find("**" + name + "**"), std::string::npos) << copied_;
    EXPECT_TRUE(orca_->wait_until_said(words, from, 60s))
        << "after the draw, Orca never said \"" << words << "\"";
  }

  // Everything Orca said from the `from`th utterance on, as one text with
  // every run of white space read as one space.
  std::string said_since(std::size_t from) const {
    const auto all = orca_->said();
    std::string text;
    for (std::size_t i = from; i < all.size(); ++i) {
      text += all[i] + ' ';
    }
    return collapse_white_space(text);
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

std::string without_spaces(std::string text) {
  std::erase(text, ' ');
  return text;
}

// What a person hears of a prompt text when it is read out, in order: the
// opening paragraph (the name without its asterisks), the intro, and for
// each section its heading and each decision, "Label: pick"; last the
// closing sentence.
std::vector<std::string> spoken_lines(const std::string &prompt) {
  std::vector<std::string> lines;
  std::istringstream in(prompt);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("## ")) {
      line = line.substr(3);
    } else if (line.starts_with("- ")) {
      line = line.substr(2);
    }
    const std::string plain = without_bold_marks(line);
    if (!plain.empty()) {
      lines.push_back(collapse_white_space(plain));
    }
  }
  return lines;
}

TEST_F(OrcaListening, SayAllReadsTheWholeMandateInOrderFromEachPlace) {
  const auto lines = spoken_lines(paste_and_draw(
      "Zürich → Ost", "34 decisions drawn and copied to the clipboard"));
  ASSERT_EQ(lines.size(), 3U + 16 + 34);
  struct Place {
    const char *what;
    std::vector<std::pair<const char *, const char *>> keys; // and the words
    const char *first; // what Say All reads first there, after the key
  };
  // Each place is reached from the one before. Orca 43 follows no focus
  // into the prompt region itself (it passes over a focused group), so a
  // person gets into the mandate with P, which lands on the opening.
  const std::vector<Place> places = {
      {"the project field", {}, "entry"},
      {"a category switch",
       {{"Tab", "Randomize push button"},
        {"Tab", "COPY push button"},
        {"Tab", "TOGGLE ALL push button"},
        {"Tab", "Language & Runtime, 599 options toggle button"}},
       "toggle button"},
      {"the prompt, from its opening paragraph",
       {{"p", "This came down from management"}},
       "This came down from management"},
  };
  for (const auto &place : places) {
    SCOPED_TRACE(place.what);
    for (const auto &[key, words] : place.keys) {
      press(key, words);
    }
    const std::size_t from = orca_->said().size();
    EXPECT_EQ(run_command_or_fail({"xdotool", "key", "KP_Add"}, session_->env)
                  .exit_status,
              0);
    EXPECT_TRUE(orca_->wait_until_said("Just make it happen.", from, 60s))
        << "Say All never reached the closing";
    // Say All reads on to the end of the page; a key pressed before it ends
    // would act within it.
    std::size_t heard = 0;
    testbed::poll_until(
        [&] {
          const std::size_t now = orca_->said().size();
          return std::exchange(heard, now) == now;
        },
        30s, 1500ms);
    EXPECT_TRUE(
        said_since(from).starts_with(std::string("plus ") + place.first))
        << said_since(from);
    // Every line of the mandate, in order, the headings as shown. Orca
    // reads sentence by sentence and may part a pick at a full stop
    // ("Serilog (. NET)"), so spaces do not count.
    const std::string read = without_spaces(said_since(from));
    std::size_t at = 0;
    for (const auto &line : lines) {
      const std::string words = without_spaces(line);
      const auto found =
          std::min(read.find(words, at), read.find(upper(words), at));
      ASSERT_NE(found, std::string::npos)
          << "never heard, in its place: " << line << "\nheard: " << read;
      at = found + words.size();
    }
    EXPECT_TRUE(page_lives());
  }
}

TEST_F(OrcaListening, ParagraphKeyReadsEveryBlockOfTheMandateInOrder) {
  const auto lines = spoken_lines(paste_and_draw(
      "Zürich → Ost", "34 decisions drawn and copied to the clipboard"));
  press("Tab", "Randomize push button");
  // From there P moves by paragraph and heading through the prompt, and
  // reads the first line of each: of a decision, its label, which a screen
  // reader finds on a line of its own, above the pick.
  for (const auto &line : lines) {
    SCOPED_TRACE(line);
    const auto colon = line.find(": ");
    const auto stop = line.find(". ");
    const std::string first =
        colon != std::string::npos
            ? line.substr(0, colon + 1)
            : line.substr(0, stop == std::string::npos ? stop : stop + 1);
    const std::size_t from = orca_->said().size();
    EXPECT_EQ(
        run_command_or_fail({"xdotool", "key", "p"}, session_->env).exit_status,
        0);
    const bool heard = testbed::poll_until(
        [&] {
          const std::string said = said_since(from);
          return said.find(first) != std::string::npos ||
                 said.find(upper(first)) != std::string::npos;
        },
        20s);
    ASSERT_TRUE(heard) << "heard: " << said_since(from);
  }
  EXPECT_TRUE(page_lives());
}

} // namespace
} // namespace vortema::testing
