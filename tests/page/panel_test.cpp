// The categories panel: rows built from the catalogue, switches, expansion,
// TOGGLE ALL, the badge and the totals.

#include "page_view.h"

#include "page_scripts.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace vortema::testing {
namespace {

using json = nlohmann::ordered_json;

// The real page with the panel's script (scripts/panel.js).
struct PanelPage : PageView {
  PanelPage() { install(page_scripts::panel()); }
};

// What clickEach() in scripts/panel.js clicks: a part of a category row
// ("row" for its empty space, or 0 to 3 for the switch, label, count and
// arrow), a part of a subcategory row ("row", or 0 to 2 for the switch,
// label, count), or TOGGLE ALL.
json click_category(const std::string &key, const json &which) {
  // A target is [category, subcategory, part]; null in the middle means the category's own row.
  return json::array({key, nullptr, which});
}
json click_sub(const std::string &key, const std::string &sub,
               const json &which = "row") {
  return json::array({key, sub, which});
}
json click_arrow(const std::string &key) { return click_category(key, 3); }
const json click_toggle_all = "toggleAll";

// Clicks each target in turn; returns the panel's state and violations then.
json click(PageView &page, const std::vector<json> &targets) {
  // The whole list travels as a single argument, so the page gets an array of targets and clicks
  // them within one call.
  return page.call("clickEach", targets);
}

json state(PageView &page) { return page.call("panelState"); }
json violations(PageView &page) { return page.call("panelViolations"); }
std::string badge(PageView &page) {
  return page.call("badge").get<std::string>();
}

// The first category with at least `count` subcategories.
const CatalogueKeys &category_with(const std::vector<CatalogueKeys> &keys,
                                   std::size_t count) {
  // The result refers into `keys`, so the caller's vector must outlive it. Throwing ends the test
  // before it can index a subcategory that is not there.
  for (const auto &category : keys) {
    if (category.subs.size() >= count) {
      return category;
    }
  }
  throw std::runtime_error("no category with enough subcategories");
}

TEST(Panel, AfterLoadEveryRowIsBuiltOnAndClosed) {
  PanelPage page;
  const auto rows = page.call("rowsAfterLoad");
  // An assertion, because a failed call gives null with size 0 and the loop below would then pass
  // without checking a row.
  ASSERT_EQ(rows.size(), 16U);
  for (const auto &row : rows) {
    EXPECT_EQ(row["wrapper"], json({"DIV", "", "", 2}));
    EXPECT_EQ(row["rowClass"], "category-item");
    EXPECT_EQ(row["row"], row["expectedRow"]);
    EXPECT_EQ(row["list"], row["expectedList"]);
    for (const auto &sub_row : row["subRows"]) {
      EXPECT_EQ(sub_row, "sub-item");
    }
    EXPECT_EQ(row["subs"], row["expectedSubs"]);
  }
  EXPECT_EQ(violations(page), json::array());
  EXPECT_EQ(page.call("dimmedOrOpenCount"), 0);
}

TEST(Panel, AfterLoadBadgeTotalsAndCountsDescribeTheWholeCatalogue) {
  PanelPage page;
  const auto texts = page.call("totalsAndCounts");
  // Fixed figures of the catalogue. The 34 subcategories and 16 categories appear again in the
  // badge checks and row counts of later tests, so a change to the catalogue touches those as
  // well.
  EXPECT_EQ(texts,
            json({"34/34",
                  "3,049 OPTIONS \u00b7 34 SUBCATEGORIES \u00b7 16 CATEGORIES",
                  "3,049 options across 16 categories", "599", "299"}));
}

TEST(Panel, LabelsWithAnAmpersandShowItPlainAndHoldItEscaped) {
  PanelPage page;
  const auto labels = page.call("labelsWithAnAmpersand");
  EXPECT_EQ(labels, json::parse(R"([
    ["Language & Runtime", "Language &amp; Runtime"],
    ["Build & Repository Strategy", "Build &amp; Repository Strategy"],
    ["Observability & Monitoring", "Observability &amp; Monitoring"]])"));
}

TEST(Panel, ExpandArrowOpensAndClosesTheListWithoutTouchingTheSelection) {
  PanelPage page;
  const auto keys = catalogue_keys(page);
  const auto &category = category_with(keys, 2);
  const auto before = state(page);
  auto measure_for = [&] { return page.call("listAndArrow", category.key); };

  click(page, {click_arrow(category.key)});
  // Copying the earlier state and changing one flag makes the comparison cover everything else
  // too: a selection that moved along with the arrow would fail here.
  auto expected = before;
  expected["open"][category.key] = true;
  EXPECT_EQ(state(page), expected);
  EXPECT_EQ(badge(page), "34/34");
  const auto opened = measure_for();
  EXPECT_GT(opened[0], 0);
  EXPECT_EQ(opened[0], opened[1]);                   // every row shows
  // A CSS rotation by an angle a is matrix(cos a, sin a, -sin a, cos a, 0, 0); with cos 90 = 0 and
  // sin 90 = 1 that gives these numbers.
  EXPECT_EQ(opened[2], "matrix(0, 1, -1, 0, 0, 0)"); // turned 90 degrees

  click(page, {click_arrow(category.key)});
  EXPECT_EQ(state(page), before);
  const auto closed = measure_for();
  EXPECT_EQ(closed[0], 0);
  EXPECT_EQ(closed[2], "none");
  EXPECT_EQ(violations(page), json::array());
}

TEST(Panel, ClosedListTakesNoRoomAndItsRowsCannotBeHit) {
  PanelPage page;
  const auto keys = catalogue_keys(page);
  const std::string &key = keys.front().key;
  EXPECT_EQ(page.call("rowBelow", key),
            "category-item"); // the next category's row
  // Once the list is open, its first row takes the place where the next category's row was.
  click(page, {click_arrow(key)});
  EXPECT_EQ(page.call("rowBelow", key), "sub-item");
}

// Every part of a category row but the arrow toggles the whole category.
TEST(Panel, ClickAnywhereOnACategoryRowButTheArrowTogglesIt) {
  const json parts[] = {0, 1, 2, "row"}; // switch, label, count, row
  for (const json &which : parts) {
    SCOPED_TRACE(which.dump());
    // A new page for each part, so that a failure with one cannot spoil the starting state of the
    // next.
    PanelPage page;
    const auto keys = catalogue_keys(page);
    const auto &category = category_with(keys, 2);
    const auto before = state(page);

    click(page, {click_category(category.key, which)});
    auto expected = before;
    expected["enabled"][category.key] = false;
    // Switching a category off is expected to clear each of its subcategories, not just its own
    // flag.
    for (const auto &sub : category.subs) {
      expected["subEnabled"][category.key][sub] = false;
    }
    EXPECT_EQ(state(page), expected);
    // The badge counts subcategories that are on, so switching off a category with 5 of them would
    // give "29/34".
    EXPECT_EQ(badge(page), std::to_string(34 - category.subs.size()) + "/34");
    EXPECT_EQ(violations(page), json::array());

    click(page, {click_category(category.key, which)});
    EXPECT_EQ(state(page), before);
    EXPECT_EQ(badge(page), "34/34");
  }
}

TEST(Panel, LastSubcategoryOffSwitchesTheCategoryOffAndAnyBackOnSwitchesItOn) {
  PanelPage page;
  const auto keys = catalogue_keys(page);
  // With at least three, the loop sees the category stay on after more than one click before the
  // last one turns it off, and subs[1] is neither the first nor the last.
  const auto &category = category_with(keys, 3);
  // Rows of a closed list cannot be hit, so the list is opened before any subcategory is clicked.
  click(page, {click_arrow(category.key)});
  for (std::size_t i = 0; i < category.subs.size(); ++i) {
    click(page, {click_sub(category.key, category.subs[i])});
    const bool last = i + 1 == category.subs.size();
    // With three subcategories the category is on after clicks 0 and 1 and off after click 2.
    EXPECT_EQ(state(page)["enabled"][category.key], !last) << i;
    EXPECT_EQ(violations(page), json::array());
  }
  EXPECT_EQ(page.call("rowDimmed", category.key), true);
  click(page, {click_sub(category.key, category.subs[1], 1)}); // its label
  const auto after = state(page);
  EXPECT_EQ(after["enabled"][category.key], true);
  EXPECT_EQ(after["subEnabled"][category.key][category.subs[1]], true);
  // Switching one subcategory back on brings the category back without restoring the others.
  EXPECT_EQ(after["subEnabled"][category.key][category.subs[0]], false);
  EXPECT_EQ(violations(page), json::array());
}

TEST(Panel, PartlyOnCategoryClickedGoesAllOffThenAllOn) {
  PanelPage page;
  const auto keys = catalogue_keys(page);
  const auto &category = category_with(keys, 2);
  click(page, {click_arrow(category.key)});
  click(page, {click_sub(category.key, category.subs[0])});
  // One of at least two subcategories is off, so the category must still count as on. Without this
  // the next click would not start from a partly-on category.
  ASSERT_EQ(state(page)["enabled"][category.key], true);

  // Anything on means the click clears all; the second click then finds nothing on and sets all,
  // including the one switched off by hand at the start.
  click(page, {click_category(category.key, 1)});
  for (const auto &sub : category.subs) {
    EXPECT_EQ(state(page)["subEnabled"][category.key][sub], false) << sub;
  }
  click(page, {click_category(category.key, 1)});
  for (const auto &sub : category.subs) {
    EXPECT_EQ(state(page)["subEnabled"][category.key][sub], true) << sub;
  }
  EXPECT_EQ(badge(page), "34/34");
  EXPECT_EQ(violations(page), json::array());
}

TEST(Panel, ToggleAllFromAllOnSwitchesEverythingOffAndDimsEveryRow) {
  PanelPage page;
  click(page, {click_toggle_all});
  EXPECT_EQ(badge(page), "0/34");
  // Category and subcategory rows are counted together: 16 + 34 = 50.
  EXPECT_EQ(page.call("rowsAfterToggleAll"), json({16 + 34, 16 + 34, 0}));
  EXPECT_EQ(violations(page), json::array());
}

TEST(Panel, ToggleAllFromAnyPartialStateSwitchesEverythingOn) {
  struct Case {
    const char *name;
    // A function rather than a ready list, because the category is known only after the case's own
    // page has loaded and its keys have been read. A lambda without captures converts to this
    // pointer type.
    std::vector<json> (*setup)(const CatalogueKeys &category);
    // Null where the number depends on how many subcategories the chosen category has; the test
    // then checks only that the badge is not "34/34".
    const char *badge_before;
  };
  const Case cases[] = {
      {"one subcategory off",
       [](const CatalogueKeys &c) {
         return std::vector<json>{click_arrow(c.key),
                                  click_sub(c.key, c.subs[0])};
       },
       "33/34"},
      {"one category off",
       [](const CatalogueKeys &c) {
         return std::vector<json>{click_category(c.key, 0)};
       },
       nullptr},
      {"all off but one subcategory",
       [](const CatalogueKeys &c) {
         // From 34 on, TOGGLE ALL leaves 0, and the one row clicked afterwards makes "1/34". The
         // list has to be opened in between for that row to be reachable.
         return std::vector<json>{click_toggle_all, click_arrow(c.key),
                                  click_sub(c.key, c.subs[1])};
       },
       "1/34"},
  };
  for (const auto &test_case : cases) {
    SCOPED_TRACE(test_case.name);
    PanelPage page;
    const auto keys = catalogue_keys(page);
    const auto &category = category_with(keys, 2);
    click(page, test_case.setup(category));
    const auto before = state(page);
    if (test_case.badge_before != nullptr) {
      EXPECT_EQ(badge(page), test_case.badge_before);
    }
    // Makes sure the setup left something off; from a full selection TOGGLE ALL would switch
    // everything off instead.
    EXPECT_NE(badge(page), "34/34");

    click(page, {click_toggle_all});
    EXPECT_EQ(badge(page), "34/34");
    const auto after = state(page);
    // Compared with the state after the setup, in which two of the cases have opened a list.
    EXPECT_EQ(after["open"], before["open"]);
    for (const auto &category_keys : keys) {
      EXPECT_EQ(after["enabled"][category_keys.key], true);
      for (const auto &sub : category_keys.subs) {
        EXPECT_EQ(after["subEnabled"][category_keys.key][sub], true);
      }
    }
    EXPECT_EQ(violations(page), json::array());
  }
}

TEST(Panel, ToggleAllNeverTouchesExpansion) {
  PanelPage page;
  const auto keys = catalogue_keys(page);
  click(page, {click_arrow(keys[0].key), click_arrow(keys[2].key)});
  const auto open = state(page)["open"];
  // Shows that the arrow clicks took effect, so the loop does not merely compare closed lists with
  // closed lists.
  ASSERT_EQ(open[keys[0].key], true);
  // Three rounds take the selection off, on and off again, so both directions are covered.
  for (int round = 0; round < 3; ++round) {
    click(page, {click_toggle_all});
    EXPECT_EQ(state(page)["open"], open) << round;
  }
}

// The selection as the panel's rules say it must be, kept beside the page.
struct Model {
  // Starts like a freshly loaded page: every subcategory on, every list closed. Only a reference
  // to `keys` is kept, so the vector must outlive the model.
  explicit Model(const std::vector<CatalogueKeys> &keys) : keys(keys) {
    for (const auto &category : keys) {
      on.emplace_back(category.subs.size(), true);
      open.push_back(false);
    }
  }
  // {on, off} becomes {off, off}, and the next click makes it {on, on}.
  void category_click(std::size_t c) { set(c, !any(c)); }
  // Flips one flag only. Whether the category is on is not stored but worked out by any(), so it
  // follows by itself.
  void sub_click(std::size_t c, std::size_t s) { on[c][s] = !on[c][s]; }
  void toggle_all() {
    // The answer has to be known for the whole catalogue before the first change, since set()
    // overwrites the flags being read. A single one off, as in 33 of 34, turns all on; only 34 of
    // 34 turns all off.
    bool all = true;
    for (std::size_t c = 0; c < keys.size(); ++c) {
      for (const bool v : on[c]) {
        all = all && v;
      }
    }
    for (std::size_t c = 0; c < keys.size(); ++c) {
      set(c, !all);
    }
  }
  bool any(std::size_t c) const {
    for (const bool v : on[c]) {
      if (v) {
        return true;
      }
    }
    return false;
  }
  void set(std::size_t c, bool v) { on[c].assign(on[c].size(), v); }
  json as_json() const {
    json state = {{"enabled", json::object()},
                  {"subEnabled", json::object()},
                  {"open", json::object()}};
    for (std::size_t c = 0; c < keys.size(); ++c) {
      state["enabled"][keys[c].key] = any(c);
      // Set explicitly so that a category without subcategories would give an empty object and not
      // null.
      state["subEnabled"][keys[c].key] = json::object();
      for (std::size_t s = 0; s < keys[c].subs.size(); ++s) {
        // Elements of std::vector<bool> are proxy objects; the cast makes a plain bool for the
        // JSON value.
        state["subEnabled"][keys[c].key][keys[c].subs[s]] =
            static_cast<bool>(on[c][s]);
      }
      state["open"][keys[c].key] = static_cast<bool>(open[c]);
    }
    return state;
  }

  const std::vector<CatalogueKeys> &keys;
  std::vector<std::vector<bool>> on;
  std::vector<bool> open;
};

// Random clicks on every kind of target; after each one the page's state must
// equal the model's and the panel's invariants must hold. Seeded, so a failure
// can be replayed.
TEST(Panel, InvariantsHoldAfterEveryClickOfALongRandomSequence) {
  constexpr unsigned seed = 20240611;
  constexpr int clicks = 400;
  PanelPage page;
  const auto keys = catalogue_keys(page);
  Model model(keys);
  std::mt19937 random(seed);
  // Gives 0 to n - 1 and needs n to be at least 1, as n - 1 would wrap around for 0. Adding,
  // removing or reordering calls changes all the clicks that follow for the same seed.
  auto below = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  const json category_parts[] = {0, 1, 2, "row"};
  const json sub_parts[] = {0, 1, 2, "row"};

  for (int i = 0; i < clicks; ++i) {
    const std::size_t c = below(keys.size());
    const std::string &key = keys[c].key;
    std::vector<json> targets;
    std::string what;
    // Out of ten draws on average one is TOGGLE ALL, two are arrows, three are category rows and
    // four are subcategory rows.
    switch (below(10)) {
    case 0:
      targets = {click_toggle_all};
      what = "TOGGLE ALL";
      // The model takes the same step as the page, in each branch, before the page is clicked; the
      // two are compared only after the switch.
      model.toggle_all();
      break;
    case 1:
    case 2:
      targets = {click_arrow(key)};
      what = "arrow of " + key;
      model.open[c] = !model.open[c];
      break;
    case 3:
    case 4:
    case 5: {
      const json &which = category_parts[below(std::size(category_parts))];
      targets = {click_category(key, which)};
      what = "category " + key + " part " + which.dump();
      model.category_click(c);
      break;
    }
    default: {
      const std::size_t s = below(keys[c].subs.size());
      // The opening click goes first in the same batch, and the model records it too, or the open
      // flags would differ afterwards.
      if (!model.open[c]) { // only an open list's rows can be reached
        targets = {click_arrow(key)};
        model.open[c] = true;
      }
      const json &which = sub_parts[below(std::size(sub_parts))];
      // Appended, not assigned, to keep the arrow click that may already be in the list.
      targets.push_back(click_sub(key, keys[c].subs[s], which));
      what = "subcategory " + key + "/" + keys[c].subs[s] + " part " +
             which.dump();
      model.sub_click(c, s);
      break;
    }
    }
    const auto result = click(page, targets);
    // clickEach answers with the state at index 0 and the violations at index 1. Both checks stop
    // the test at the first mismatch, because later clicks would only build on a state that has
    // already diverged.
    ASSERT_EQ(result[1], json::array())
        << "click " << i << ": " << what << " (seed " << seed << ")";
    ASSERT_EQ(result[0], model.as_json())
        << "click " << i << ": " << what << " (seed " << seed << ")";
  }
}

} // namespace
} // namespace vortema::testing
