// The real app as a person hears it through Orca, the screen reader: what
// Orca says while someone types, presses keys and asks it to read the page.
#include "accessible.h"
#include "app_harness.h"
#include "assets.h"
#include "orca.h"
#include "poll_until.h"
#include "window_area.h"
#include "x_clipboard.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <thread>

namespace vortema::testing {
namespace {

using namespace std::chrono_literals;

// Orca speaks within moments of what it speaks about, even on a busy
// machine.
constexpr auto heard_within = 30s;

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

// The real app with its accessibility bridge on, and Orca listening to it,
// the keyboard focus in the project field as far as Orca knows.
class OrcaListening : public ::testing::Test {
protected:
  void SetUp() override {
    auto environment = accessible_app_environment();
    environment.insert(environment_.begin(), environment_.end());
    session_.emplace(environment);
    x_.emplace(session_->xvfb.display());
    window_ = session_->start(*x_);
    copied_ = session_->ready_for_typing(window_);
    ASSERT_NO_FATAL_FAILURE(start_orca());
    // Orca learns where the focus is when it moves: out of the field and
    // back into it.
    ASSERT_NO_FATAL_FAILURE(press("Tab", "Randomize push button"));
    ASSERT_NO_FATAL_FAILURE(press("shift+Tab", "PROJECT entry"));
  }

  // Starts Orca once the app runs, as a person does from a terminal or with
  // a desktop's shortcut. The web process that the page runs in now is the
  // one it should go on running in.
  void start_orca() {
    web_ = session_->web_processes();
    orca_.emplace(session_->xvfb.display());
    // The window manager that came with Orca gives the window the keyboard
    // once it is activated, as a click on it would.
    ASSERT_EQ(run_command_or_fail({"xdotool", "windowactivate", "--sync",
                                   std::to_string(window_)},
                                  session_->env)
                  .exit_status,
              0);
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
    ASSERT_EQ(
        run_command_or_fail({"xdotool", "key", key}, session_->env).exit_status,
        0);
    ASSERT_TRUE(orca_->wait_until_said(words, from, heard_within))
        << "after " << key << ", Orca never said \"" << words << "\"";
  }

  // Types `name` and Enter into the field and waits for the draw to reach the
  // clipboard, and for Orca to say `words`.
  void draw(const std::string &name, const std::string &words) {
    const std::size_t from = orca_->said().size();
    ASSERT_EQ(run_command_or_fail({"xdotool", "type", "--delay", "20", name},
                                  session_->env)
                  .exit_status,
              0);
    enter_and_hear(name, words, from);
  }

  // The same with `name` pasted from another program, as characters beyond
  // ASCII come most dependably. The prompt text is in `copied_` then.
  void paste_and_draw(const std::string &name, const std::string &words) {
    const auto owner = offer_clipboard_text(name, session_->env);
    copied_ = name;
    const std::size_t from = orca_->said().size();
    ASSERT_EQ(run_command_or_fail({"xdotool", "key", "ctrl+v"}, session_->env)
                  .exit_status,
              0);
    enter_and_hear(name, words, from);
  }

  // Pastes `name` and draws with everything on; gives the lines that a
  // person hears of the prompt.
  void draw_everything(const std::string &name,
                       std::vector<std::string> &lines) {
    ASSERT_NO_FATAL_FAILURE(
        paste_and_draw(name, "34 decisions drawn and copied to the clipboard"));
    lines = spoken_lines(copied_);
    ASSERT_EQ(lines.size(), 3U + 16 + 34);
  }

  // Presses Enter in the field holding `name` and waits for the draw to
  // reach the clipboard, and for Orca to say `words` after its `from`th
  // utterance.
  void enter_and_hear(const std::string &name, const std::string &words,
                      std::size_t from) {
    ASSERT_EQ(run_command_or_fail({"xdotool", "key", "Return"}, session_->env)
                  .exit_status,
              0);
    copied_ = session_->wait_for_clipboard_change(copied_, 30s);
    ASSERT_NE(copied_.find("**" + name + "**"), std::string::npos) << copied_;
    ASSERT_TRUE(orca_->wait_until_said(words, from, heard_within))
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
      return speaks(utterance, words);
    });
  }

  // Presses Orca's Say All key and waits until it has read to the end of the
  // page: it must begin with `first` and read every one of `lines` in order.
  void say_all_reads(const std::vector<std::string> &lines,
                     const std::string &first) {
    const std::size_t from = orca_->said().size();
    ASSERT_EQ(run_command_or_fail({"xdotool", "key", "KP_Add"}, session_->env)
                  .exit_status,
              0);
    ASSERT_TRUE(
        orca_->wait_until_said("Just make it happen.", from, heard_within))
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
    // After the name of its key.
    const std::string read = spoken_words(said_since(from));
    EXPECT_TRUE(read.starts_with(spoken_words("plus " + first)))
        << said_since(from);
    // Every line of the mandate, in order, the headings as shown.
    std::size_t at = 0;
    for (const auto &line : lines) {
      // As written or, for a heading, in upper case as shown: whichever is
      // heard first, since a heading's words can also be heard later inside
      // the decisions ("Language & Runtime" in "…Language: Nix Expression
      // Language" and "Runtime Environment: …").
      std::string words = spoken_words(line);
      std::size_t found = read.find(words, at);
      const std::string shown = spoken_words(upper(line));
      if (const std::size_t heading = read.find(shown, at); heading < found) {
        words = shown;
        found = heading;
      }
      ASSERT_NE(found, std::string::npos)
          << "never heard, in its place: " << line
          << "\nheard: " << said_since(from);
      at = found + words.size() - 1; // its last space begins the next
    }
  }

  // Whether the page still runs in the web process it ran in as Orca
  // started: it is neither loaded afresh nor ended for a screen reader.
  bool page_lives() { return session_->web_processes() == web_; }

  // Presses each key in turn, with nothing to wait for in between.
  void keys(const std::vector<std::string> &names) {
    for (const auto &name : names) {
      ASSERT_EQ(run_command_or_fail({"xdotool", "key", name}, session_->env)
                    .exit_status,
                0);
    }
  }

  // The page's first object with this role whose name starts with `name`,
  // as the accessibility tree shows it now (a reference of the caller's
  // own), or null.
  AtspiAccessible *control(const std::string &role, const std::string &name) {
    g_autoptr(AtspiAccessible) app = application_of(session_->app->pid(), 20s);
    if (app == nullptr) {
      return nullptr;
    }
    return find(app, [&](AtspiAccessible *object) {
      return role_of(object) == role && name_of(object).starts_with(name);
    });
  }

  // The environment of the app on top of the accessible app's.
  EnvironmentChanges environment_;
  std::optional<AppSession> session_;
  std::optional<XConnection> x_;
  Window window_ = 0;
  std::string copied_;
  std::vector<int> web_;
  std::optional<Orca> orca_;
};

TEST_F(OrcaListening,
       SaysWhatADrawCopyAndToggleAllDidOnceEachAndLeavesTheFocus) {
  ASSERT_NO_FATAL_FAILURE(
      draw("Orion", "34 decisions drawn and copied to the clipboard"));
  const std::vector<std::pair<const char *, const char *>> presses = {
      {"Tab", "Randomize push button"},
      {"Tab", "COPY push button"},
      {"space", "Copied to the clipboard"},
      {"space", "Copied to the clipboard"},
      {"Tab", "TOGGLE ALL push button"},
      {"space", "0 of 34 subcategories on"},
      {"space", "34 of 34 subcategories on"},
      // The focus stayed on TOGGLE ALL: one step back is COPY. Orca says
      // this after everything before it, also anything said twice.
      {"shift+Tab", "COPY push button"},
  };
  for (const auto &[key, words] : presses) {
    ASSERT_NO_FATAL_FAILURE(press(key, words));
  }

  EXPECT_EQ(times_said("34 decisions drawn and copied to the clipboard"), 1U);
  EXPECT_EQ(times_said("Copied to the clipboard"), 2U);
  EXPECT_EQ(times_said("0 of 34 subcategories on"), 1U);
  EXPECT_EQ(times_said("34 of 34 subcategories on"), 1U);
  // The button's caption is read as the word it shows, not its arrow.
  EXPECT_EQ(times_said("clockwise"), 0U);
  EXPECT_TRUE(page_lives());
}

TEST_F(OrcaListening, SayAllReadsTheWholeMandateInOrderFromEachPlace) {
  std::vector<std::string> lines;
  ASSERT_NO_FATAL_FAILURE(draw_everything("Zürich → Ost", lines));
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
      ASSERT_NO_FATAL_FAILURE(press(key, words));
    }
    ASSERT_NO_FATAL_FAILURE(say_all_reads(lines, place.first));
    EXPECT_TRUE(page_lives());
  }
}

TEST_F(OrcaListening, ParagraphKeyReadsEveryBlockOfTheMandateInOrder) {
  std::vector<std::string> lines;
  ASSERT_NO_FATAL_FAILURE(draw_everything("Zürich → Ost", lines));
  ASSERT_NO_FATAL_FAILURE(press("Tab", "Randomize push button"));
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
    ASSERT_EQ(
        run_command_or_fail({"xdotool", "key", "p"}, session_->env).exit_status,
        0);
    const bool heard = testbed::poll_until(
        [&] {
          const std::string said = said_since(from);
          return speaks(said, first) || speaks(said, upper(first));
        },
        20s);
    ASSERT_TRUE(heard) << "heard: " << said_since(from);
  }
  EXPECT_TRUE(page_lives());
}

TEST_F(OrcaListening, DownArrowReadsTheMandateLineByLineFromItsOpening) {
  std::vector<std::string> lines;
  ASSERT_NO_FATAL_FAILURE(draw_everything("Zürich → Ost", lines));
  // Shift+Tab from the field goes round to the mandate, which is read by its
  // opening, the name in it.
  ASSERT_NO_FATAL_FAILURE(press("shift+Tab", lines[0]));
  // The opening wraps: Down reads on through it, a line a key, to its end.
  const std::size_t from = orca_->said().size();
  for (int line = 0; line < 5 && !speaks(said_since(from), "enforce them.");
       ++line) {
    const std::size_t before = orca_->said().size();
    ASSERT_EQ(run_command_or_fail({"xdotool", "key", "Down"}, session_->env)
                  .exit_status,
              0);
    ASSERT_TRUE(testbed::poll_until(
        [&] { return orca_->said().size() > before; }, heard_within))
        << "Down said nothing";
  }
  ASSERT_TRUE(speaks(said_since(from), "I just enforce them."))
      << said_since(from);
  // Then each key reads the next line: the intro, the first heading as shown,
  // its first decision's label and then its pick, which WebKit gives as a
  // line of its own.
  const auto colon = lines[3].find(": ");
  ASSERT_NO_FATAL_FAILURE(press("Down", lines[1]));
  ASSERT_NO_FATAL_FAILURE(press("Down", upper(lines[2])));
  ASSERT_NO_FATAL_FAILURE(press("Down", lines[3].substr(0, colon + 1)));
  ASSERT_NO_FATAL_FAILURE(press("Down", lines[3].substr(colon + 2)));
  EXPECT_TRUE(page_lives());
}

// Texts that Orca leaves out, parts a text at, or may say as a word.
const std::vector<std::string> punctuation = {".NET",    "C#", "C++", "F#",
                                              "Node.js", "/",  "&"};

// A draw made of picks that hold the punctuation: the random numbers that
// draw, for each subcategory in catalogue order, an option with one of those
// texts (each text at least once, as far as the catalogue allows), and the
// picks they draw.
struct ForcedDraw {
  std::vector<std::string> numbers;
  std::vector<std::string> picks;
};

ForcedDraw punctuated_draw() {
  const auto catalogue =
      nlohmann::ordered_json::parse(assets::catalogue_document());
  std::vector<std::vector<std::string>> lists;
  for (const auto &[key, category] : catalogue["categories"].items()) {
    for (const auto &[sub_key, sub] : category["subcategories"].items()) {
      lists.push_back(sub["options"]);
    }
  }
  // The first choice of each list: an option holding a text not drawn yet,
  // or else any of them; or else the list's first option.
  std::vector<std::size_t> chosen(lists.size(), 0);
  std::vector<bool> forced(lists.size(), false);
  for (const auto &text : punctuation) {
    for (std::size_t list = 0; list < lists.size(); ++list) {
      const auto &options = lists[list];
      const auto found = std::ranges::find_if(options, [&](const auto &o) {
        return o.find(text) != std::string::npos;
      });
      if (!forced[list] && found != options.end()) {
        chosen[list] = found - options.begin();
        forced[list] = true;
        break;
      }
    }
  }
  for (std::size_t list = 0; list < lists.size(); ++list) {
    for (std::size_t option = 0; !forced[list] && option < lists[list].size();
         ++option) {
      for (const auto &text : punctuation) {
        if (lists[list][option].find(text) != std::string::npos) {
          chosen[list] = option;
          forced[list] = true;
        }
      }
    }
  }
  ForcedDraw draw;
  for (std::size_t list = 0; list < lists.size(); ++list) {
    // The middle of the option's share of [0, 1).
    draw.numbers.push_back(
        std::to_string((chosen[list] + 0.5) / lists[list].size()));
    draw.picks.push_back(lists[list][chosen[list]]);
  }
  return draw;
}

// The same, with the draw's picks fixed to hold every kind of punctuation
// that Orca reads its own way.
class OrcaListeningToAForcedDraw : public OrcaListening {
protected:
  OrcaListeningToAForcedDraw() : forced_(punctuated_draw()) {
    std::string numbers;
    for (const auto &number : forced_.numbers) {
      numbers += (numbers.empty() ? "" : ",") + number;
    }
    environment_ = {{"LD_PRELOAD", FIXED_RANDOM},
                    {"FIXED_RANDOM_NUMBERS", numbers}};
  }

  ForcedDraw forced_;
};

TEST_F(OrcaListeningToAForcedDraw, SayAllReadsPicksFullOfPunctuation) {
  std::vector<std::string> lines;
  ASSERT_NO_FATAL_FAILURE(draw_everything("C# & .NET / Node.js", lines));
  // The draw is the forced one, and it holds every kind of punctuation.
  for (const auto &pick : forced_.picks) {
    EXPECT_NE(copied_.find(": " + pick + "\n"), std::string::npos) << pick;
  }
  for (const auto &text : punctuation) {
    EXPECT_TRUE(std::ranges::any_of(forced_.picks, [&](const auto &pick) {
      return pick.find(text) != std::string::npos;
    })) << text;
  }
  ASSERT_NO_FATAL_FAILURE(press("Tab", "Randomize push button"));
  ASSERT_NO_FATAL_FAILURE(press("p", "This came down from management"));
  ASSERT_NO_FATAL_FAILURE(
      say_all_reads(lines, "This came down from management"));
  EXPECT_TRUE(page_lives());
}

// The app used for a while before a person starts the screen reader, as
// from a terminal or with a desktop's shortcut. (Orca 43 tells nobody on the
// bus that it runs: it only registers its listeners.) Before that, the first
// category was switched off, a draw for "Orion" made, two lists of
// subcategories opened, the keyboard focus left on COPY and the categories
// panel scrolled down with the mouse wheel.
class OrcaStartedAfterTheApp : public OrcaListening {
protected:
  void SetUp() override {
    session_.emplace(accessible_app_environment());
    x_.emplace(session_->xvfb.display());
    window_ = session_->start(*x_);
    copied_ = session_->ready_for_typing(window_);
    // From the field to the first category's switch, and back.
    ASSERT_NO_FATAL_FAILURE(
        keys({"Tab", "Tab", "Tab", "Tab", "space", "shift+Tab", "shift+Tab",
              "shift+Tab", "shift+Tab"}));
    session_->type_and_enter(window_, "Orion");
    prompt_ = session_->wait_for_clipboard_change(copied_, 30s);
    ASSERT_NE(prompt_.find("**Orion**"), std::string::npos) << prompt_;
    ASSERT_EQ(prompt_.find("## Language & Runtime"), std::string::npos);
    // Two lists of four opened with the mouse make the panel taller than it
    // shows; the lower first, so that the other arrow stays where it was
    // read. Then a click in the field, and on to COPY.
    for (const char *arrow : {"Build & Repository Strategy subcategories",
                              "Frontend Strategy subcategories"}) {
      ASSERT_NO_FATAL_FAILURE(click("push button", arrow));
    }
    ASSERT_NO_FATAL_FAILURE(click("entry", "PROJECT"));
    ASSERT_NO_FATAL_FAILURE(keys({"Tab", "Tab"}));
    const auto top = settled_first_switch_top();
    ASSERT_TRUE(top) << "the first category's switch is not on screen";
    session_->pointer_at(window_, 150, 500,
                         {"click", "5", "click", "5", "click", "5"});
    scrolled_ = settled_first_switch_top();
    ASSERT_TRUE(scrolled_ && *scrolled_ < *top)
        << "the wheel did not scroll the panel";
    ASSERT_NO_FATAL_FAILURE(start_orca());
  }

  // Clicks the middle of the page's control (as control() finds it).
  void click(const std::string &role, const std::string &name) {
    g_autoptr(AtspiAccessible) object = control(role, name);
    ASSERT_TRUE(object) << "no " << role << " named " << name;
    const auto [x, y] = centre_of(object);
    session_->pointer_at(window_, x, y, {"click", "1"});
  }

  // How far down the window the first category's switch is drawn, as the
  // accessibility tree tells: it goes up as the panel scrolls down.
  std::optional<int> first_switch_top() {
    g_autoptr(AtspiAccessible) first =
        control("toggle button", "Language & Runtime,");
    if (first == nullptr) {
      return std::nullopt;
    }
    const auto area = window_area_of(first);
    return area ? std::optional(area->y) : std::nullopt;
  }

  // The same once it stays put for a moment: a scroll glides.
  std::optional<int> settled_first_switch_top() {
    std::optional<int> last = first_switch_top();
    for (int look = 0; look < 20; ++look) {
      std::this_thread::sleep_for(300ms);
      const auto now = first_switch_top();
      if (now == last) {
        return now;
      }
      last = now;
    }
    return std::nullopt;
  }

  // What the app copied before the screen reader started.
  std::string prompt_;
  // Where the first category's switch was once the panel had scrolled.
  std::optional<int> scrolled_;
};

TEST_F(OrcaStartedAfterTheApp, FindsThePageAsItWasLeftAndCopiesAgain) {
  // The same web process, the panel where the wheel left it, the focus
  // still on COPY.
  EXPECT_TRUE(page_lives());
  EXPECT_EQ(settled_first_switch_top(), scrolled_);
  {
    g_autoptr(AtspiAccessible) copy = control("push button", "COPY");
    ASSERT_TRUE(copy);
    EXPECT_TRUE(has_state(copy, ATSPI_STATE_FOCUSED));
  }
  // Something else on the clipboard, so that COPY shows what it copies.
  const auto other = offer_clipboard_text("other", session_->env);
  copied_ = session_->wait_for_clipboard_change(prompt_, 30s);
  ASSERT_EQ(copied_, "other");
  // Space acts on COPY, and Orca says what it did.
  ASSERT_NO_FATAL_FAILURE(press("space", "Copied to the clipboard"));
  copied_ = session_->wait_for_clipboard_change(copied_, 30s);
  EXPECT_EQ(copied_, prompt_);
  EXPECT_TRUE(page_lives());
}

TEST_F(OrcaStartedAfterTheApp, SpeaksTheControlsThatTabReachesAndTheDraw) {
  ASSERT_NO_FATAL_FAILURE(press("Tab", "TOGGLE ALL push button"));
  // The first category stayed off, so its switch reads as not pressed.
  ASSERT_NO_FATAL_FAILURE(press(
      "Tab", "Language & Runtime, 599 options toggle button not pressed"));
  // Back to the field, which still holds the name: a draw without the
  // category that is off.
  for (const char *words : {"TOGGLE ALL push button", "COPY push button",
                            "Randomize push button", "PROJECT entry Orion"}) {
    ASSERT_NO_FATAL_FAILURE(press("shift+Tab", words));
  }
  ASSERT_NO_FATAL_FAILURE(
      enter_and_hear("Orion", "30 decisions drawn and copied to the clipboard",
                     orca_->said().size()));
  EXPECT_TRUE(page_lives());
}

TEST_F(OrcaStartedAfterTheApp, TabAndShiftTabToTheMandateSpeakItsOpening) {
  const std::string opening =
      "Management says we need to refactor Orion using the following "
      "architectural decisions";
  // Back to the field; Shift+Tab from there goes round to the mandate; from
  // the last category's arrow, Tab goes on to it.
  ASSERT_NO_FATAL_FAILURE(press("shift+Tab", "Randomize push button"));
  ASSERT_NO_FATAL_FAILURE(press("shift+Tab", "PROJECT entry Orion"));
  ASSERT_NO_FATAL_FAILURE(press("shift+Tab", opening));
  ASSERT_NO_FATAL_FAILURE(
      press("shift+Tab",
            "Infrastructure as Code subcategories collapsed push button"));
  ASSERT_NO_FATAL_FAILURE(press("Tab", opening));
  // From there the structural keys move through it, from its opening on.
  ASSERT_NO_FATAL_FAILURE(press("p", "This came down from management"));
  ASSERT_NO_FATAL_FAILURE(
      press("p", "Here are the mandated technical decisions"));
  ASSERT_NO_FATAL_FAILURE(press("h", "ARCHITECTURE PATTERN"));
  EXPECT_TRUE(page_lives());
}

// Orca already running when the app starts, as on a desktop that starts it
// with the session: the page's web process hears it from the start.
class OrcaRunningBeforeTheApp : public OrcaListening {
protected:
  void SetUp() override {
    session_.emplace(accessible_app_environment());
    x_.emplace(session_->xvfb.display());
    orca_.emplace(session_->xvfb.display());
    window_ = session_->start(*x_);
    web_ = session_->web_processes();
    copied_ = session_->ready_for_typing(window_);
  }
};

TEST_F(OrcaRunningBeforeTheApp, SpeaksTheDrawAndReadsTheMandateByLine) {
  ASSERT_NO_FATAL_FAILURE(
      draw("Orion", "34 decisions drawn and copied to the clipboard"));
  ASSERT_NO_FATAL_FAILURE(
      press("shift+Tab", "Management says we need to refactor Orion using the "
                         "following architectural decisions"));
  ASSERT_NO_FATAL_FAILURE(press("Down", "architectural decisions"));
  EXPECT_TRUE(page_lives());
}

} // namespace
} // namespace vortema::testing
