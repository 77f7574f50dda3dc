// Keyboard and assistive-technology use of the page: the roles, names and
// states of the panel's switches and arrows, real key presses and pointer
// clicks from the X server, the keyboard-only focus ring, an axe-core audit
// and reduced motion.

#include "page_scripts.h"
#include "page_view.h"
#include "person.h"
#include "poll_until.h"

#include <gtest/gtest.h>

#include <webkit2/webkit2.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vortema::testing {
namespace {

using json = nlohmann::ordered_json;
using namespace std::chrono_literals;

// The real page with the accessibility suite's script
// (scripts/accessibility.js) and the panel's, which reads the selection.
struct AccessibilityPage : PageView {
  AccessibilityPage() {
    install(page_scripts::panel());
    install(page_scripts::accessibility());
  }
};

json selection(PageView &page) { return page.call("panelState"); }
json aria_violations(PageView &page) { return page.call("ariaViolations"); }
json focused(PageView &page) { return page.call("focused"); }

// The selection with every switch at `on` and every list closed.
json everything(const std::vector<CatalogueKeys> &keys, bool on) {
  json state = {{"enabled", json::object()},
                {"subEnabled", json::object()},
                {"open", json::object()}};
  for (const auto &category : keys) {
    state["enabled"][category.key] = on;
    state["subEnabled"][category.key] = json::object();
    for (const auto &sub : category.subs) {
      state["subEnabled"][category.key][sub] = on;
    }
    state["open"][category.key] = false;
  }
  return state;
}

void await_transitions(PageView &page) { page.call("transitionsDone"); }

TEST(Accessibility, EverySwitchAndArrowHasItsRoleNameAndStateAfterLoad) {
  AccessibilityPage page;
  const auto rows = page.call("switchesAndArrows");
  ASSERT_EQ(rows.size(), 16U * 2 + 34);
  for (const auto &row : rows) {
    EXPECT_EQ(row["element"], row["expected"]) << row["what"];
  }
  EXPECT_EQ(page.call("switchLabels"),
            json({"Language & Runtime, 599 options",
                  "Programming Language, 299 options"}));
  EXPECT_EQ(aria_violations(page), json::array());
}

// Nothing that takes focus or has an interactive role lies inside another
// such element, in any state of the panel.
TEST(Accessibility, NoInteractiveElementIsNestedInAnother) {
  AccessibilityPage page;
  const auto nested = page.call("nestedInteractive");
  EXPECT_EQ(nested["count"], 1 + 3 + 16 * 2 + 34 + 1); // field, buttons,
                                                       // panel, prompt view
  EXPECT_EQ(nested["nested"], json::array());
}

TEST(Accessibility, FieldIsLabelledAndChangingTextsAreAnnouncedPolitely) {
  AccessibilityPage page;
  const auto roles = page.call("labelAndLiveRegions");
  EXPECT_EQ(roles["label"], json({"projectName", 1}));
  EXPECT_EQ(roles["catBadge"], json({nullptr, "polite"}));
  EXPECT_EQ(roles["promptBadge"], json({nullptr, "polite"}));
  EXPECT_EQ(roles["statusMsg"], json({"status", nullptr})); // polite by role
  EXPECT_EQ(roles["toast"], json({"status", nullptr}));
  EXPECT_EQ(roles["promptBody"], json({"article", "Generated prompt", 0}));
}

// The toast is always in the markup and never exposed to assistive
// technology, which hears the same from the status message and the
// announcement; the earliest pending removal hides it.
TEST(Accessibility, ToastShowsButIsNeverExposed) {
  AccessibilityPage page;
  EXPECT_EQ(page.call("toastState"), json({"toast", "true"}));
  page.call("doRandomize");
  EXPECT_EQ(page.call("toastState"), json({"toast show", "true"}));
  const auto hidden = page.call("toastOnceHidden");
  EXPECT_EQ(hidden, json({"toast", "true"}));
}

// With the second category's list open, Tab visits the buttons, then each
// category's switch and arrow (and the open list's switches right after its
// arrow), top to bottom, then the prompt view.
TEST(Accessibility, TabVisitsEveryControlInDisplayOrderAndOnlyOpenLists) {
  AccessibilityPage page;
  const auto keys = catalogue_keys(page);
  Person person(page);
  const CatalogueKeys &open = keys[1];
  page.call("recordFocusVisits");
  await_transitions(page);

  json expected = {"randomizeBtn", "COPY", "TOGGLE ALL"};
  for (const auto &category : keys) {
    expected.push_back("t-" + category.key);
    expected.push_back("arrow-" + category.key);
    if (category.key == open.key) {
      for (const auto &sub : category.subs) {
        expected.push_back("ts-" + category.key + "-" + sub);
      }
    }
  }
  expected.push_back("promptBody");
  person.press("Tab", static_cast<int>(expected.size()));

  const auto visits = page.call("focusVisits");
  ASSERT_EQ(visits.size(), expected.size()) << visits.dump();
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(visits[i][0], expected[i]) << i;
  }
  // In the panel: each switch left of its arrow on one line, and each line
  // below the one before.
  for (std::size_t i = 4; i + 1 < visits.size(); ++i) {
    const auto &before = visits[i - 1];
    const auto &now = visits[i];
    if (now[0].get<std::string>().rfind("arrow-", 0) == 0) {
      EXPECT_GT(now[2], before[2]) << now[0];
    } else {
      EXPECT_GT(now[1], before[1]) << now[0];
    }
  }
  EXPECT_EQ(focused(page), json({"promptBody", true}));
}

// The whole page driven from the keyboard alone, as a person would, with the
// ARIA states checked against the classes and the selection after each step.
TEST(Accessibility, KeyboardOnlyWalkThroughEveryActionOfThePage) {
  AccessibilityPage page;
  const auto keys = catalogue_keys(page);
  Person person(page);
  const CatalogueKeys &first = keys[0];
  ASSERT_GE(first.subs.size(), 2U);
  auto expected = everything(keys, true);
  auto check = [&](const char *step, const json &focus) {
    SCOPED_TRACE(step);
    EXPECT_EQ(focused(page), json({focus, true}));
    EXPECT_EQ(selection(page), expected);
    EXPECT_EQ(aria_violations(page), json::array());
  };

  ASSERT_EQ(focused(page)[0], "projectName");
  person.press("Tab", 4);
  check("Tab into the panel", "t-" + first.key);

  person.press("space");
  expected = everything(keys, true);
  expected["enabled"][first.key] = false;
  for (const auto &sub : first.subs) {
    expected["subEnabled"][first.key][sub] = false;
  }
  check("Space switches the first category off", "t-" + first.key);
  EXPECT_EQ(page.call("badge"), std::to_string(34 - first.subs.size()) + "/34");

  person.press_each({"Tab", "Return"});
  expected["open"][first.key] = true;
  check("Enter on its arrow opens its list", "arrow-" + first.key);

  person.press_each({"Tab", "Return"});
  expected["enabled"][first.key] = true;
  expected["subEnabled"][first.key][first.subs[0]] = true;
  check("Enter switches its first subcategory on, and the category with it",
        "ts-" + first.key + "-" + first.subs[0]);

  person.press_each({"shift+Tab", "space"});
  expected["open"][first.key] = false;
  check("Space on the arrow closes the list", "arrow-" + first.key);
  person.press("Tab");
  check("Tab skips the closed list's switches", "t-" + keys[1].key);

  person.press("shift+Tab", 3);
  check("Back to TOGGLE ALL", "TOGGLE ALL");
  person.press("Return");
  expected = everything(keys, true);
  check("TOGGLE ALL switches everything on", "TOGGLE ALL");
  person.press("space");
  expected = everything(keys, false);
  check("TOGGLE ALL again switches everything off", "TOGGLE ALL");
  person.press("space");
  expected = everything(keys, true);
  check("and on", "TOGGLE ALL");
  EXPECT_EQ(page.call("badge"), "34/34");

  person.press("shift+Tab", 3);
  check("Back to the project field", "projectName");
  person.type("apollo 11");
  person.press("Return");
  check("Enter draws", "projectName");
  ASSERT_EQ(page.messages().size(), 1U);
  EXPECT_EQ(page.messages()[0].rfind("clipboard:", 0), 0U);
  EXPECT_NE(page.messages()[0].find("refactor **apollo 11** using"),
            std::string::npos);
  EXPECT_EQ(page.call("drawNotices"),
            json({"34 DECISIONS", "✓ Copied to clipboard", "toast show"}));

  person.press("Tab", 2);
  check("Tab to COPY", "COPY");
  person.press("space");
  check("Space copies again", "COPY");
  ASSERT_EQ(page.messages().size(), 2U);
  EXPECT_EQ(page.messages()[1], page.messages()[0]);
  person.press("Return");
  ASSERT_EQ(page.messages().size(), 3U);
  EXPECT_EQ(page.messages()[2], page.messages()[0]);
}

// Each kind of control, focused, gets Space or Enter on one page and a click
// on a twin page: both pages must stay alike, and each press must change
// something. Every list is open, so the panel can scroll; on a switch, whose
// press changes no height, neither key scrolls it.
TEST(Accessibility, SpaceAndEnterActExactlyAsAClickOnTheSameControl) {
  AccessibilityPage pressed;
  AccessibilityPage clicked;
  const auto keys = catalogue_keys(pressed);
  Person person(pressed);
  pressed.call("openEveryList");
  clicked.call("openEveryList");
  await_transitions(pressed);

  // A category half-way down the panel, with at least two subcategories.
  auto found = std::find_if(
      keys.begin() + static_cast<long>(keys.size() / 2), keys.end(),
      [](const CatalogueKeys &k) { return k.subs.size() >= 2; });
  ASSERT_NE(found, keys.end());
  const CatalogueKeys &category = *found;
  struct Case {
    std::string id;
    const char *key;
  };
  const std::vector<Case> cases = {
      {"t-" + category.key, "space"},
      {"t-" + category.key, "Return"},
      {"ts-" + category.key + "-" + category.subs[0], "space"},
      {"ts-" + category.key + "-" + category.subs[0], "Return"},
      {"ts-" + category.key + "-" + category.subs[1], "Return"},
      {"t-" + category.key, "space"},
      {"arrow-" + category.key, "space"},
      {"arrow-" + category.key, "Return"},
      {"t-" + keys.back().key, "Return"},
  };
  for (const auto &test_case : cases) {
    SCOPED_TRACE(test_case.id + " " + test_case.key);
    pressed.call("focusElement", test_case.id);
    const auto scroll_before = pressed.call("panelScroll");
    const auto before = pressed.call("panelReading");
    person.press(test_case.key);
    clicked.call("clickElement", test_case.id);
    const auto after = pressed.call("panelReading");
    EXPECT_NE(after, before);
    EXPECT_EQ(after, clicked.call("panelReading"));
    EXPECT_EQ(after[1], json::array());
    EXPECT_EQ(focused(pressed)[0], test_case.id);
    if (test_case.id != "t-" + keys.back().key &&
        test_case.id.rfind("arrow-", 0) != 0) {
      EXPECT_EQ(scroll_before[1], true); // room to scroll down
      EXPECT_EQ(pressed.call("panelScroll"), scroll_before);
    }
  }
}

// Holding a key repeats it; a switch still changes only once.
TEST(Accessibility, HeldKeyTogglesASwitchOnce) {
  for (const char *key : {"space", "Return"}) {
    SCOPED_TRACE(key);
    AccessibilityPage page;
    const auto keys = catalogue_keys(page);
    Person person(page);
    page.call("countRepeats", "t-" + keys[0].key);
    person.hold(key);
    EXPECT_GT(page.call("repeatCount"), 0); // the key did repeat
    auto expected = everything(keys, true);
    expected["enabled"][keys[0].key] = false;
    for (const auto &sub : keys[0].subs) {
      expected["subEnabled"][keys[0].key][sub] = false;
    }
    EXPECT_EQ(selection(page), expected);
  }
}

// The ring: 2px of the accent colour just outside the element, for keyboard
// focus; a pointer click on the same controls focuses without it.
TEST(Accessibility, FocusRingShowsForTheKeyboardAndNeverForThePointer) {
  AccessibilityPage page;
  const auto keys = catalogue_keys(page);
  Person person(page);
  const std::string &key = keys[0].key;
  // Keyboard: a button, a switch, an arrow, a subcategory switch, the prompt.
  struct Stop {
    std::vector<std::string> keys;
    std::string id;
  };
  const std::vector<Stop> stops = {
      {{"Tab"}, "randomizeBtn"},
      {{"Tab", "Tab", "Tab"}, "t-" + key},
      {{"Tab"}, "arrow-" + key},
      {{"Return", "Tab"}, "ts-" + key + "-" + keys[0].subs[0]},
  };
  for (const auto &stop : stops) {
    person.press_each(stop.keys);
    await_transitions(page); // a button's ring comes in with its transition
    EXPECT_EQ(page.call("focusRing"),
              json({stop.id, true, "solid", "2px", true, "2px"}));
  }
  page.call("focusElement", "arrow-" + keys.back().key);
  person.press("Tab");
  await_transitions(page);
  EXPECT_EQ(page.call("focusRing"),
            json({"promptBody", true, "solid", "2px", true, "2px"}));

  // Pointer: each click lands (it changes the selection or the expansion,
  // or focuses) and no element shows the ring.
  const std::vector<std::string> targets = {
      "#t-" + keys[1].key,
      "#arrow-" + keys[1].key,
      "#ts-" + keys[1].key + "-" + keys[1].subs[0],
      ".btn-accent",
      "#promptBody",
      "#t-" + keys[2].key,
  };
  for (const auto &target : targets) {
    SCOPED_TRACE(target);
    const auto before = page.call("selectionAndFocus");
    person.click(target);
    await_transitions(page);
    EXPECT_NE(page.call("selectionAndFocus"), before);
    const auto focus = page.call("pointerFocus");
    EXPECT_EQ(focus["ringed"], nullptr);
    EXPECT_EQ(focus["outline"], "none");
  }
}

// The expand arrow takes a click anywhere in a square of 24 CSS pixels
// around its middle (it takes 28); further out, a click on the row switches
// the whole category instead.
TEST(Accessibility, ExpandArrowTakesClicksWithinA24PixelSquareAroundIt) {
  AccessibilityPage page;
  const auto keys = catalogue_keys(page);
  Person person(page);
  const std::string &key = keys[0].key;
  struct Click {
    int dx;
    int dy;
    bool expands;
  };
  const std::vector<Click> clicks = {
      {0, 0, true},    {-11, 0, true},   {11, 0, true},   {0, -11, true},
      {0, 11, true},   {-11, -11, true}, {11, 11, true},  {11, -11, true},
      {-16, 0, false}, {-11, 11, true},  {-16, 0, false},
  };
  for (const auto &click : clicks) {
    SCOPED_TRACE(std::to_string(click.dx) + ", " + std::to_string(click.dy));
    // The arrow turns for 0.2 s when its list opens or closes, and its
    // click square turns with it: half-way, a corner reaches 20 px out.
    await_transitions(page);
    const auto before = selection(page);
    person.click("#arrow-" + key, click.dx, click.dy);
    const auto after = selection(page);
    auto expected = before;
    if (click.expands) {
      expected["open"][key] = !before["open"][key].get<bool>();
    } else {
      const bool on = !before["enabled"][key].get<bool>();
      expected["enabled"][key] = on;
      for (auto &[sub, value] : expected["subEnabled"][key].items()) {
        value = on;
      }
    }
    EXPECT_EQ(after, expected);
    EXPECT_EQ(aria_violations(page), json::array());
  }
}

// Tab past the prompt view and Shift+Tab before the field go round to the
// other end; from a clicked place with controls beyond it, Tab goes on as
// usual. The page keeps the focus throughout.
TEST(Accessibility, TabAndShiftTabGoRoundThePageInsteadOfLeavingIt) {
  AccessibilityPage page;
  const auto keys = catalogue_keys(page);
  page.install(page_scripts::focus());
  Person person(page);
  struct Case {
    const char *what;
    std::string focus; // an element focused first, or
    std::string click; // a place clicked first
    const char *key;
    std::string lands_on;
  };
  const std::vector<Case> cases = {
      {"Tab from the prompt", "promptBody", "", "Tab", "projectName"},
      {"Shift+Tab from the field", "projectName", "", "shift+Tab",
       "promptBody"},
      {"Tab from the last arrow", "arrow-" + keys.back().key, "", "Tab",
       "promptBody"},
      {"Shift+Tab from the first button", "randomizeBtn", "", "shift+Tab",
       "projectName"},
      {"Shift+Tab after a click on the header", "", ".header-title",
       "shift+Tab", "promptBody"},
      {"Tab after a click on the status bar", "", "#statsLine", "Tab",
       "projectName"},
      {"Shift+Tab after a click on the header's totals", "", "#optionCount",
       "shift+Tab", "promptBody"},
      {"Shift+Tab from the field after a click into it", "", "#projectName",
       "shift+Tab", "promptBody"},
      {"Tab after a click on the panel's title", "", ".card-title", "Tab",
       "t-" + keys[0].key},
      {"Shift+Tab after a click on the panel's title", "", ".card-title",
       "shift+Tab", "TOGGLE ALL"},
  };
  for (const auto &test_case : cases) {
    SCOPED_TRACE(test_case.what);
    if (!test_case.focus.empty()) {
      page.call("focusOn", test_case.focus);
    } else {
      person.click(test_case.click);
    }
    person.press(test_case.key);
    await_transitions(page);
    EXPECT_EQ(page.call("focusState"), json({test_case.lands_on, true, true}));
  }
}

// The page as drawn: the view's visible area, one pixel per CSS pixel.
class Snapshot {
public:
  explicit Snapshot(PageView &page) {
    webkit_web_view_get_snapshot(
        WEBKIT_WEB_VIEW(page.view()), WEBKIT_SNAPSHOT_REGION_VISIBLE,
        WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
        +[](GObject *view, GAsyncResult *result, gpointer data) {
          auto &self = *static_cast<Snapshot *>(data);
          self.surface_ = webkit_web_view_get_snapshot_finish(
              WEBKIT_WEB_VIEW(view), result, nullptr);
          self.done_ = true;
        },
        this);
    testbed::spin_until([this] { return done_; }, 10s);
    if (surface_ == nullptr) {
      throw std::runtime_error("no snapshot of the page");
    }
    cairo_surface_flush(surface_);
  }
  ~Snapshot() {
    if (surface_ != nullptr) {
      cairo_surface_destroy(surface_);
    }
  }
  Snapshot(const Snapshot &) = delete;
  Snapshot &operator=(const Snapshot &) = delete;
  Snapshot(Snapshot &&) = delete;
  Snapshot &operator=(Snapshot &&) = delete;

  // Red, green and blue at a point (the surface is opaque).
  std::array<int, 3> at(int x, int y) const {
    const unsigned char *row = cairo_image_surface_get_data(surface_) +
                               y * cairo_image_surface_get_stride(surface_);
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, row + x * 4, 4);
    return {static_cast<int>((pixel >> 16) & 0xff),
            static_cast<int>((pixel >> 8) & 0xff),
            static_cast<int>(pixel & 0xff)};
  }

private:
  cairo_surface_t *surface_ = nullptr;
  bool done_ = false;
};

int colour_distance(const std::array<int, 3> &a, const std::array<int, 3> &b) {
  int most = 0;
  for (std::size_t i = 0; i < 3; ++i) {
    most = std::max(most, std::abs(a[i] - b[i]));
  }
  return most;
}

// In a switched-off row the keyboard ring is drawn in the full accent
// colour, as in a row that is on; with and without the ring, the row looks
// the same everywhere but in the ring's box. The pointer stays where the last
// click left it, over the row: its hover background, dimmed either way, may
// round to a level more or less.
TEST(Accessibility, FocusRingKeepsItsFullColourInSwitchedOffRows) {
  const std::array<int, 3> accent = {0x22, 0xd3, 0xee};
  struct Case {
    const char *what;
    std::vector<std::string> clicks; // selectors, clicked in turn
    std::string from;                // focused before the Tab
    std::string id;                  // gets the keyboard focus
    bool dimmed;
  };
  AccessibilityPage probe;
  const auto keys = catalogue_keys(probe);
  const std::string &first = keys[0].key;
  const std::string &second = keys[1].key;
  const std::string first_sub = "ts-" + first + "-" + keys[0].subs[0];
  const std::vector<Case> cases = {
      {"a switch in a row that is on",
       {},
       "arrow-" + first,
       "t-" + second,
       false},
      {"a switch in a switched-off row",
       {"#t-" + second},
       "arrow-" + first,
       "t-" + second,
       true},
      {"an arrow in a switched-off row",
       {"#t-" + second},
       "t-" + second,
       "arrow-" + second,
       true},
      {"a subcategory switch in a switched-off row",
       {"#arrow-" + first, "#" + first_sub},
       "arrow-" + first,
       first_sub,
       true},
  };
  for (const auto &test_case : cases) {
    SCOPED_TRACE(test_case.what);
    AccessibilityPage page;
    page.install(page_scripts::focus());
    Person person(page);
    for (const auto &selector : test_case.clicks) {
      person.click(selector);
    }
    page.call("focusOn", test_case.from);
    person.press("Tab");
    await_transitions(page);
    ASSERT_EQ(page.call("focusState"), json({test_case.id, true, true}));
    const auto places = page.call("ringPlaces", test_case.id);
    EXPECT_EQ(places["dimmed"], test_case.dimmed);
    const Snapshot ringed(page);
    page.call("blurFocus");
    await_transitions(page);
    const Snapshot plain(page);

    // The ring: on the left and the top side of its box, half-way along.
    const auto ring = places["ring"].get<std::vector<int>>();
    const int reach = places["reach"].get<int>();
    int left_side = 255;
    int top_side = 255;
    for (int d = 0; d < reach; ++d) {
      left_side = std::min(
          left_side,
          colour_distance(ringed.at(ring[0] + d, (ring[1] + ring[3]) / 2),
                          accent));
      top_side = std::min(
          top_side,
          colour_distance(ringed.at((ring[0] + ring[2]) / 2, ring[1] + d),
                          accent));
    }
    EXPECT_LE(left_side, 16);
    EXPECT_LE(top_side, 16);

    // Everything around it.
    const auto around = places["around"].get<std::vector<int>>();
    int changed = 0;
    for (int y = around[1]; y < around[3]; ++y) {
      for (int x = around[0]; x < around[2]; ++x) {
        const bool in_ring =
            x >= ring[0] && x < ring[2] && y >= ring[1] && y < ring[3];
        if (!in_ring && colour_distance(ringed.at(x, y), plain.at(x, y)) > 2) {
          ++changed;
        }
      }
    }
    EXPECT_EQ(changed, 0);
  }
}

// What the page says after each action, in the hidden live region and to the
// window: the action's words once, a moment after the action and well within
// a second, or nothing where the page has nothing new to tell.
TEST(Accessibility, EachActionSaysItsOwnWordsOnce) {
  struct Case {
    const char *action;
    json said;
  };
  const std::vector<Case> cases = {
      {"load", json::array()},
      {"draw", {"34 decisions drawn and copied to the clipboard"}},
      {"drawOne", {"1 decision drawn and copied to the clipboard"}},
      {"drawNone", {"0 decisions drawn and copied to the clipboard"}},
      {"copyBeforeADraw", json::array()},
      {"copyAfterADraw", {"Copied to the clipboard"}},
      {"toggleAllOff", {"0 of 34 subcategories on"}},
      {"toggleAllOn", {"34 of 34 subcategories on"}},
      {"toggleOneCategory", json::array()},
  };
  for (const auto &test_case : cases) {
    SCOPED_TRACE(test_case.action);
    PageView page;
    page.install(page_scripts::announcements());
    EXPECT_EQ(page.call("announcementAfter", test_case.action),
              json({{"rightAway", json::array()}, {"later", test_case.said}}));
    // The same words go to the window, which shows them as a notification.
    EXPECT_EQ(json(page.announcements()), test_case.said);
    // A live region that is drawn nowhere.
    EXPECT_EQ(page.call("announcerLook"), json({"polite", true, "inset(50%)"}));
  }
}

// ---- Audit ----

// axe-core, installed from npm when the build is configured (see
// tests/CMakeLists.txt).
std::string axe_core_script() {
  std::ifstream file(AXE_CORE_SCRIPT);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

struct AuditCase {
  const char *name; // of the state, as bringIntoState() knows it
};

void PrintTo(const AuditCase &audit_case, std::ostream *out) {
  *out << audit_case.name;
}

class AccessibilityAudit : public ::testing::TestWithParam<AuditCase> {};

TEST_P(AccessibilityAudit, NoSeriousOrCriticalViolation) {
  const std::string axe = axe_core_script();
  ASSERT_FALSE(axe.empty())
      << "axe-core is missing at " AXE_CORE_SCRIPT
         ": configuring the build installs it with npm, which failed (see "
         "the configure output)";
  AccessibilityPage page;
  page.call("bringIntoState", GetParam().name);
  await_transitions(page);
  page.install(axe);
  EXPECT_EQ(page.call("axeMajorVersion"), "4");
  const auto result = page.call("audit");
  ASSERT_FALSE(result.is_null());
  EXPECT_EQ(result["violations"], json::array())
      << result["violations"].dump(1);
  // The audit looked at the switches, the arrows and the field.
  for (const char *rule :
       {"aria-toggle-field-name", "aria-command-name", "nested-interactive",
        "label", "aria-allowed-attr", "aria-valid-attr-value"}) {
    EXPECT_NE(std::find(result["passed"].begin(), result["passed"].end(), rule),
              result["passed"].end())
        << rule;
  }
  EXPECT_EQ(result["excluded"], json::array());
}

INSTANTIATE_TEST_SUITE_P(
    States, AccessibilityAudit,
    ::testing::Values(AuditCase{"Initial"}, AuditCase{"AfterADraw"},
                      AuditCase{"EverythingOff"}, AuditCase{"EveryListOpen"}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- Reduced motion ----

// WebKitGTK answers prefers-reduced-motion from GTK's gtk-enable-animations
// setting, the one a desktop's "reduce animation" switch turns off. So the
// test turns that setting off for real (and restores it), instead of reading
// the style sheet's rules or loading a rewritten copy of the page: the page
// is the real one and the media query is matched by the engine itself.
class Animations {
public:
  explicit Animations(bool enabled) {
    g_object_get(gtk_settings_get_default(), "gtk-enable-animations", &saved_,
                 nullptr);
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations",
                 enabled ? TRUE : FALSE, nullptr);
  }
  ~Animations() {
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", saved_,
                 nullptr);
  }
  Animations(const Animations &) = delete;
  Animations &operator=(const Animations &) = delete;

private:
  gboolean saved_ = TRUE;
};

TEST(ReducedMotion,
     NoTransitionOrAnimationRunsWhenTheDesktopAsksForLessMotion) {
  json normal;
  {
    const Animations animations(true);
    AccessibilityPage page;
    normal = page.call("motions");
  }
  const Animations animations(false);
  AccessibilityPage page;
  const auto reduced = page.call("motions");

  // Normally every action starts something.
  EXPECT_EQ(normal["reduced"], false);
  EXPECT_GT(normal["durations"].size(), 1U);
  for (const auto &[what, running] : normal["running"].items()) {
    EXPECT_FALSE(running.empty()) << what;
  }
  EXPECT_NE(std::find(normal["running"]["draw"].begin(),
                      normal["running"]["draw"].end(), "pulse-glow"),
            normal["running"]["draw"].end());

  EXPECT_EQ(reduced["reduced"], true);
  for (const auto &[what, running] : reduced["running"].items()) {
    EXPECT_EQ(running, json::array()) << what;
  }
  EXPECT_EQ(reduced["durations"], json({"0s"}));
  // The end states are the same, reached at once; only the motion is gone.
  EXPECT_EQ(reduced["ends"],
            json({true, "matrix(0, 1, -1, 0, 0, 0)", "1", "rgb(30, 45, 72)",
                  "btn btn-primary pulsing"}));
  EXPECT_EQ(reduced["running"].size(), normal["running"].size());
}

} // namespace
} // namespace vortema::testing
