// The real app as a screen reader meets it: its accessibility tree and events
// read through libatspi on a real accessibility bus, while a person types,
// clicks and presses Tab in the app's window.
#include "accessible.h"
#include "app_harness.h"

#include "assets.h"
#include "x_clipboard.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <set>
#include <sstream>

namespace vortema::testing {
namespace {

using namespace std::chrono_literals;

// One thing a screen reader reads: the object's role (with its level, for a
// heading) and its text.
struct Reading {
  std::string role;
  std::string text;
  bool operator==(const Reading &) const = default;
};

void PrintTo(const Reading &reading, std::ostream *out) {
  *out << "[" << reading.role << "] " << reading.text;
}

// The objects under `object` that hold no others, depth first: what a screen
// reader reads there, in its order.
void read_leaves(AtspiAccessible *object, std::vector<Reading> &out) {
  g_autoptr(GPtrArray) children = children_of(object);
  if (children->len == 0) {
    std::string role = role_of(object);
    if (role == "heading") {
      role += " level " + attribute_of(object, "level");
    }
    out.push_back({role, text_of(object)});
  }
  for (guint i = 0; i < children->len; ++i) {
    read_leaves(ATSPI_ACCESSIBLE(g_ptr_array_index(children, i)), out);
  }
}

// What a screen reader must read in the prompt region for a prompt text, a
// paragraph for each line but the headings: the opening paragraph (the name
// in bold, without the asterisks), the intro, each section's heading
// (upper-case, as shown, at the level below the page's) followed by one
// paragraph per decision, "Label: pick", and the closing sentence.
std::vector<Reading> expected_reading(const std::string &prompt) {
  std::vector<Reading> expected;
  std::istringstream in(prompt);
  for (std::string line; std::getline(in, line);) {
    if (line.empty()) {
      continue;
    }
    if (line.starts_with("## ")) {
      expected.push_back({"heading level 2", upper(line.substr(3))});
    } else if (line.starts_with("- **")) {
      const auto end = line.find("**: ");
      expected.push_back(
          {"paragraph", collapse_white_space(line.substr(4, end - 4) + ": " +
                                             line.substr(end + 4))});
    } else {
      expected.push_back(
          {"paragraph", collapse_white_space(without_bold_marks(line))});
    }
  }
  return expected;
}

// The real app, started in this process's session with its accessibility
// bridge on, and found on the accessibility bus by its process id.
class ScreenReader : public ::testing::Test {
protected:
  ~ScreenReader() override {
    g_clear_object(&document_);
    g_clear_object(&app_);
  }

  void SetUp() override {
    session_.emplace(accessible_app_environment());
    x_.emplace(session_->xvfb.display());
    window_ = session_->start(*x_);
    copied_ = session_->ready_for_typing(window_);
    // A draw of its own makes sure that no earlier draw is still on its way.
    draw("ready");
    app_ = application_of(session_->app->pid(), 20s);
    ASSERT_TRUE(app_) << "the app never showed on the accessibility bus";
    document_ = find(app_, [](AtspiAccessible *object) {
      return role_of(object) == "document web";
    });
    ASSERT_TRUE(document_) << "the app shows no web document";
  }

  // The first object in the page with this role and name (a reference of
  // the caller's own), or null.
  AtspiAccessible *control(const std::string &role, const std::string &name) {
    AtspiAccessible *found = find(document_, [&](AtspiAccessible *object) {
      return role_of(object) == role && name_of(object) == name;
    });
    if (!found) {
      ADD_FAILURE() << "no " << role << " named " << name;
    }
    return found;
  }

  // Types `name` and Enter and waits until that draw is on the clipboard;
  // leaves the field empty again. Returns the prompt text.
  std::string draw(const std::string &name) {
    session_->type_and_enter(window_, name);
    return drawn(name);
  }

  // The same with `name` pasted from another program, as characters beyond
  // ASCII come most dependably.
  std::string paste_and_draw(const std::string &name) {
    const auto owner = offer_clipboard_text(name, session_->env);
    copied_ = name;
    press("ctrl+v");
    press("Return");
    return drawn(name);
  }

  // Waits until the draw for `name` is on the clipboard and empties the
  // field again; returns the prompt text.
  std::string drawn(const std::string &name) {
    serve_until(
        [&] {
          copied_ = session_->wait_for_clipboard_change(copied_, 1s);
          return copied_.find("**" + name + "**") != std::string::npos;
        },
        30s);
    EXPECT_NE(copied_.find("**" + name + "**"), std::string::npos) << copied_;
    press("ctrl+a");
    press("BackSpace");
    return copied_;
  }

  void press(const std::string &key) {
    EXPECT_EQ(run_command_or_fail({"xdotool", "windowfocus", "--sync",
                                   std::to_string(window_), "key", key},
                                  session_->env)
                  .exit_status,
              0);
  }

  void click(AtspiAccessible *object) {
    const auto [x, y] = centre_of(object);
    EXPECT_EQ(run_command_or_fail({"xdotool", "mousemove", "--window",
                                   std::to_string(window_), std::to_string(x),
                                   std::to_string(y), "click", "1"},
                                  session_->env)
                  .exit_status,
              0);
  }

  // The app's processes: its own, which holds the window, and its web
  // processes, which hold the page's accessible objects.
  std::vector<int> processes() {
    auto found = session_->web_processes();
    found.push_back(session_->app->pid());
    return found;
  }

  std::optional<AppSession> session_;
  std::optional<XConnection> x_;
  Window window_ = 0;
  std::string copied_; // the clipboard's text at the last look
  AtspiAccessible *app_ = nullptr;
  AtspiAccessible *document_ = nullptr;
};

TEST_F(ScreenReader, EveryDecisionOfADrawIsReadUnderItsHeadingInOrder) {
  const auto expected = expected_reading(draw("Apollo 11"));
  ASSERT_EQ(expected.size(), 3U + 16 + 34);

  g_autoptr(AtspiAccessible) region =
      find(document_, [](AtspiAccessible *object) {
        return role_of(object) == "article";
      });
  ASSERT_TRUE(region);
  std::vector<Reading> read;
  // The tree follows the page a moment after the draw.
  serve_until(
      [&] {
        read.clear();
        read_leaves(region, read);
        return read == expected;
      },
      10s);
  ASSERT_EQ(read.size(), expected.size()) << ::testing::PrintToString(read);
  for (std::size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i], expected[i]) << i;
  }
}

// Asks the text of every object under `root` that has one, as screen readers
// ask it while they read: the text at, before and after its first, middle
// and last offsets (and just past the end) for every boundary type, and at
// those offsets for every granularity. Answers and refusals do not matter
// here, only that each question gets one. Returns how many were asked.
int ask_every_text(AtspiAccessible *root) {
  int asked = 0;
  if (AtspiText *text = atspi_accessible_get_text_iface(root)) {
    const gint length = atspi_text_get_character_count(text, nullptr);
    using Query = AtspiTextRange *(*)(AtspiText *, gint, AtspiTextBoundaryType,
                                      GError **);
    const Query queries[] = {atspi_text_get_text_before_offset,
                             atspi_text_get_text_at_offset,
                             atspi_text_get_text_after_offset};
    for (const gint offset :
         std::set<gint>{0, length / 2, std::max(length - 1, 0), length}) {
      const auto keep_going = [&](AtspiTextRange *range, GError *error) {
        if (range != nullptr) {
          g_boxed_free(ATSPI_TYPE_TEXT_RANGE, range);
        }
        g_clear_error(&error);
        ++asked;
      };
      for (const Query query : queries) {
        for (int boundary = ATSPI_TEXT_BOUNDARY_CHAR;
             boundary <= ATSPI_TEXT_BOUNDARY_LINE_END; ++boundary) {
          GError *error = nullptr;
          keep_going(
              query(text, offset, AtspiTextBoundaryType(boundary), &error),
              error);
        }
      }
      for (int granularity = ATSPI_TEXT_GRANULARITY_CHAR;
           granularity <= ATSPI_TEXT_GRANULARITY_PARAGRAPH; ++granularity) {
        GError *error = nullptr;
        keep_going(atspi_text_get_string_at_offset(
                       text, offset, AtspiTextGranularity(granularity), &error),
                   error);
      }
    }
    g_object_unref(text);
  }
  g_autoptr(GPtrArray) children = children_of(root);
  for (guint i = 0; i < children->len; ++i) {
    asked += ask_every_text(ATSPI_ACCESSIBLE(g_ptr_array_index(children, i)));
  }
  return asked;
}

TEST_F(ScreenReader, NoTextQueryOnAnyObjectEndsThePage) {
  const auto web = session_->web_processes();
  struct State {
    const char *what;
    std::function<void()> make;
  };
  // Names that the page holds as ASCII, as Latin-1 (C1 controls too),
  // beyond it (also past the 16 bits of one code unit), right to left, and
  // as markup.
  std::vector<State> states;
  for (const char *name : {"Vega", "Zürich", "a\u0080b\u0085c\u0096d\u009f",
                           "a → b", "🚀 Apollo", "שלום עולם", "<b>&amp;</b>"}) {
    states.push_back({name, [&, name] { paste_and_draw(name); }});
  }
  states.insert(
      states.end(),
      {
          {"just after a typed draw, the toast showing", [&] { draw("Vega"); }},
          {"a category off and its subcategories shown",
           [&] {
             // From the field: the buttons, the first category's switch and its
             // arrow, which opens the list; back to the switch, which turns the
             // category off.
             for (const char *key : {"Tab", "Tab", "Tab", "Tab", "Tab", "space",
                                     "shift+Tab", "space"}) {
               press(key);
             }
             EXPECT_TRUE(serve_until(
                 [&] {
                   g_autoptr(AtspiAccessible) shown =
                       find(document_, [](AtspiAccessible *object) {
                         return role_of(object) == "toggle button" &&
                                name_of(object).starts_with(
                                    "Programming Language");
                       });
                   return shown != nullptr;
                 },
                 10s));
           }},
      });
  for (const auto &state : states) {
    SCOPED_TRACE(state.what);
    state.make();
    EXPECT_GT(ask_every_text(document_), 1000);
    ASSERT_EQ(session_->web_processes(), web)
        << "the web process died of a text query";
  }
}

// What the app says: the words of each element added to a live region (and
// of any text inserted into one), as a screen reader speaks them.
class Speech {
public:
  explicit Speech(std::vector<int> processes)
      : processes_(std::move(processes)),
        listener_({"object:children-changed:add", "object:text-changed:insert"},
                  [this](const AtspiEvent &event) { hear(event); }) {}

  const std::vector<std::string> &said() const { return said_; }

private:
  void hear(const AtspiEvent &event) {
    if (!std::ranges::count(processes_, process_of(event.source))) {
      return;
    }
    const std::string live = attribute_of(event.source, "container-live");
    if (live != "polite" && live != "assertive") {
      return;
    }
    if (G_VALUE_HOLDS_STRING(&event.any_data)) {
      said_.push_back(
          collapse_white_space(g_value_get_string(&event.any_data)));
    } else if (G_VALUE_HOLDS_OBJECT(&event.any_data)) {
      said_.push_back(text_of(
          static_cast<AtspiAccessible *>(g_value_get_object(&event.any_data))));
    }
  }

  std::vector<int> processes_;
  std::vector<std::string> said_;
  EventListener listener_;
};

TEST_F(ScreenReader, DrawCopyAndToggleAllEachSayWhatTheyDidOnce) {
  g_autoptr(AtspiAccessible) randomize = control("push button", "Randomize");
  g_autoptr(AtspiAccessible) copy = control("push button", "COPY");
  g_autoptr(AtspiAccessible) toggle_all = control("push button", "TOGGLE ALL");
  ASSERT_TRUE(randomize && copy && toggle_all);
  struct Step {
    const char *what;
    std::function<void()> act;
    std::string said;
  };
  const std::vector<Step> steps = {
      {"Enter in the field", [&] { draw("Orion"); },
       "34 decisions drawn and copied to the clipboard"},
      {"COPY", [&] { click(copy); }, "Copied to the clipboard"},
      {"COPY again", [&] { click(copy); }, "Copied to the clipboard"},
      {"TOGGLE ALL", [&] { click(toggle_all); }, "0 of 34 subcategories on"},
      {"RANDOMIZE with nothing on", [&] { click(randomize); },
       "0 decisions drawn and copied to the clipboard"},
      {"TOGGLE ALL again", [&] { click(toggle_all); },
       "34 of 34 subcategories on"},
      {"RANDOMIZE", [&] { click(randomize); },
       "34 decisions drawn and copied to the clipboard"},
  };

  Speech speech(processes());
  std::vector<std::string> expected;
  for (const auto &step : steps) {
    SCOPED_TRACE(step.what);
    const std::size_t before = speech.said().size();
    step.act();
    EXPECT_TRUE(serve_until([&] { return speech.said().size() > before; }, 10s))
        << "nothing was said";
    expected.push_back(step.said);
  }
  serve_until([] { return false; }, 1s); // anything said late or twice
  EXPECT_EQ(speech.said(), expected);
}

// TOGGLE ALL flips all 50 switches at once, and their 50 changes reach a
// screen reader together; Orca, for one, presents no notification and no
// live region while more than 50 events wait in its queue. So what TOGGLE
// ALL did is said, both ways, only after the last switch has changed. The
// page's changes reach the accessibility bus over the web process's own
// connection, the window's notification over the app's: pressed once, an
// announcement made at once may still come after them, so it is pressed ten
// times.
TEST_F(ScreenReader, ToggleAllIsSaidAfterEverySwitchItFlipped) {
  g_autoptr(AtspiAccessible) toggle_all = control("push button", "TOGGLE ALL");
  ASSERT_TRUE(toggle_all);
  const auto page = processes();
  std::string said;
  // Since the last press, in the order they came: "switch" for each switch
  // that changed, and where `said` was heard.
  std::vector<std::string> heard;
  const EventListener listener(
      {"object:state-changed:checked", "object:state-changed:showing",
       "object:children-changed:add"},
      [&](const AtspiEvent &event) {
        if (!std::ranges::count(page, process_of(event.source))) {
          return;
        }
        const std::string type = event.type;
        if (type == "object:state-changed:checked") {
          heard.emplace_back("switch");
        } else if (type == "object:state-changed:showing") {
          if (event.detail1 == 1 && role_of(event.source) == "notification" &&
              name_of(event.source) == said) {
            heard.emplace_back("notification");
          }
        } else if (attribute_of(event.source, "container-live") == "polite" &&
                   G_VALUE_HOLDS_OBJECT(&event.any_data) &&
                   text_of(static_cast<AtspiAccessible *>(
                       g_value_get_object(&event.any_data))) == said) {
          heard.emplace_back("live region");
        }
      });
  const auto in_order = [&] {
    std::string order;
    for (const auto &what : heard) {
      order += what == "switch" ? "|" : " " + what + " ";
    }
    return order;
  };
  const auto count = [&](const char *what) {
    return std::ranges::count(heard, std::string(what));
  };
  for (int press = 1; press <= 10; ++press) {
    SCOPED_TRACE("press " + std::to_string(press));
    said = press % 2 == 1 ? "0 of 34 subcategories on"
                          : "34 of 34 subcategories on";
    heard.clear();
    click(toggle_all);
    EXPECT_TRUE(serve_until(
        [&] {
          return count("switch") == 50 && count("notification") == 1 &&
                 count("live region") == 1;
        },
        10s))
        << in_order();
    serve_until([] { return false; }, 300ms); // a switch that changes late
    ASSERT_EQ(count("switch"), 50) << in_order();
    const auto last_switch =
        std::ranges::find(heard.rbegin(), heard.rend(), "switch");
    const std::vector<std::string> after(heard.rbegin(), last_switch);
    ASSERT_EQ(std::ranges::count(after, "notification"), 1) << in_order();
    ASSERT_EQ(std::ranges::count(after, "live region"), 1) << in_order();
  }
}

// The object that has just gained the keyboard focus, as focus events tell
// a screen reader.
class FocusWatch {
public:
  explicit FocusWatch(std::vector<int> processes)
      : listener_(
            {"object:state-changed:focused"},
            [this, processes](const AtspiEvent &event) {
              if (event.detail1 == 1 &&
                  std::ranges::count(processes, process_of(event.source))) {
                gained_.push_back(
                    {role_of(event.source), upper(name_of(event.source))});
                g_set_object(&last_, event.source);
              }
            }) {}
  ~FocusWatch() { g_clear_object(&last_); }

  const std::vector<Reading> &gained() const { return gained_; }
  AtspiAccessible *last() const { return last_; }

private:
  std::vector<Reading> gained_;
  AtspiAccessible *last_ = nullptr;
  EventListener listener_;
};

TEST_F(ScreenReader, TabAndShiftTabAlwaysFocusAControlOrThePrompt) {
  const auto catalogue =
      nlohmann::ordered_json::parse(assets::catalogue_document());
  const Reading field = {"entry", "PROJECT"};
  // The prompt is named by its opening, which the draw in SetUp wrote.
  const Reading prompt = {"article",
                          upper(collapse_white_space(without_bold_marks(
                              copied_.substr(0, copied_.find('\n')))))};
  // Tab from the field: the buttons, each category's switch and arrow (every
  // list is closed), the prompt, and round to the field again.
  std::vector<Reading> cycle = {{"push button", "RANDOMIZE"},
                                {"push button", "COPY"},
                                {"push button", "TOGGLE ALL"}};
  for (const auto &[key, category] : catalogue["categories"].items()) {
    const std::string label = category["label"];
    std::size_t options = 0;
    for (const auto &[sub_key, sub] : category["subcategories"].items()) {
      options += sub["options"].size();
    }
    cycle.push_back(
        {"toggle button",
         upper(label + ", " + std::to_string(options) + " options")});
    cycle.push_back({"push button", upper(label + " subcategories")});
  }
  cycle.push_back(prompt);
  cycle.push_back(field);
  struct Press {
    const char *key;
    Reading focus;
  };
  std::vector<Press> presses;
  for (const auto &focus : cycle) {
    presses.push_back({"Tab", focus});
  }
  // Shift+Tab from the field: back round to the prompt and up the panel.
  presses.push_back({"shift+Tab", prompt});
  presses.push_back({"shift+Tab", cycle[cycle.size() - 3]});
  presses.push_back({"shift+Tab", cycle[cycle.size() - 4]});
  presses.push_back({"Tab", cycle[cycle.size() - 3]});
  presses.push_back({"Tab", prompt});
  presses.push_back({"Tab", field});
  presses.push_back({"shift+Tab", prompt});

  FocusWatch focus(processes());
  for (std::size_t i = 0; i < presses.size(); ++i) {
    const auto &press_case = presses[i];
    SCOPED_TRACE(std::to_string(i) + ": " + press_case.key + " to " +
                 press_case.focus.text);
    const std::size_t before = focus.gained().size();
    press(press_case.key);
    serve_until(
        [&] {
          return focus.gained().size() > before &&
                 focus.gained().back() == press_case.focus;
        },
        5s);
    ASSERT_GT(focus.gained().size(), before) << "the focus went nowhere";
    ASSERT_EQ(focus.gained().back(), press_case.focus);
    EXPECT_TRUE(has_state(focus.last(), ATSPI_STATE_FOCUSED));
  }
}

// The reading client itself, meeting an app that answers nothing at first: a
// query then gives up at libatspi's own time limit (15 s while the app is new
// on the bus, 800 ms later), and once the app goes on, libatspi loads the
// app's tree over its direct connection to it in the middle of the next
// queries, which must neither hang nor read wrong.
TEST(ScreenReaderClient, ReadsAnAppThatWasStoppedWhenItWasFirstMet) {
  AppSession session(accessible_app_environment());
  XConnection x(session.xvfb.display());
  session.start(x);
  const int pid = session.app->pid();
  kill(pid, SIGSTOP);
  g_autoptr(AtspiAccessible) app = application_of(pid, 20s);
  g_autoptr(GError) error = nullptr;
  const AtspiRole stopped_role =
      app ? atspi_accessible_get_role(app, &error) : ATSPI_ROLE_INVALID;
  kill(pid, SIGCONT);
  ASSERT_TRUE(app) << "the app never showed on the accessibility bus";
  EXPECT_EQ(stopped_role, ATSPI_ROLE_INVALID);
  EXPECT_TRUE(error) << "a stopped app answered";
  EXPECT_EQ(role_of(app), "application");
  g_autoptr(AtspiAccessible) document = find(app, [](AtspiAccessible *object) {
    return role_of(object) == "document web";
  });
  EXPECT_TRUE(document) << "the app shows no web document";
}

} // namespace
} // namespace vortema::testing
