// The categories panel: rows built from the catalogue, switches, expansion,
// TOGGLE ALL, the badge and the totals.

#include "page_view.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace vortema::testing {
namespace {

using json = nlohmann::ordered_json;

// Page-side helpers, installed once per page:
//  - panelState(): the selection maps and which lists are open;
//  - panelViolations(): every way in which the state maps, the markup and the
//    badge disagree with each other or with the catalogue (empty when none);
//  - part(key, subKey, which): an element of a row to click.
constexpr const char *helpers = R"js(
window.panelState = () => {
  const open = {};
  for (const key of Object.keys(cats)) open[key] = document.getElementById('subs-' + key).classList.contains('open');
  return { enabled: { ...enabled }, subEnabled: JSON.parse(JSON.stringify(subEnabled)), open };
};
window.panelViolations = () => {
  const v = [];
  const has = (id, cls) => document.getElementById(id).classList.contains(cls);
  const rowOf = (id, cls) => document.getElementById(id).closest('.' + cls).classList.contains('disabled');
  const catKeys = Object.keys(DATA.categories);
  if (JSON.stringify(Object.keys(enabled)) !== JSON.stringify(catKeys)) v.push('enabled keys differ from the catalogue');
  let on = 0, total = 0;
  for (const key of catKeys) {
    const subKeys = Object.keys(DATA.categories[key].subcategories);
    if (JSON.stringify(Object.keys(subEnabled[key] || {})) !== JSON.stringify(subKeys)) v.push(key + ': subcategory keys differ');
    let any = false;
    for (const sub of subKeys) {
      const value = subEnabled[key][sub];
      if (typeof value !== 'boolean') v.push(key + '/' + sub + ': not a boolean');
      total++;
      if (value) { on++; any = true; }
      if (has('ts-' + key + '-' + sub, 'on') !== value) v.push(key + '/' + sub + ': switch "on" is wrong');
      if (rowOf('ts-' + key + '-' + sub, 'sub-item') !== !value) v.push(key + '/' + sub + ': row "disabled" is wrong');
    }
    if (enabled[key] !== any) v.push(key + ': category on is ' + enabled[key] + ', some subcategory on is ' + any);
    if (has('t-' + key, 'on') !== enabled[key]) v.push(key + ': switch "on" is wrong');
    if (rowOf('t-' + key, 'category-item') !== !enabled[key]) v.push(key + ': row "disabled" is wrong');
    if (has('subs-' + key, 'open') !== has('arrow-' + key, 'open')) v.push(key + ': list and arrow disagree');
  }
  const badge = document.getElementById('catBadge').textContent;
  if (badge !== on + '/' + total) v.push('badge ' + badge + ' with ' + on + ' of ' + total + ' on');
  return v;
};
window.part = (key, subKey, which) => {
  const row = subKey === null ? document.getElementById('t-' + key).closest('.category-item')
                              : document.getElementById('ts-' + key + '-' + subKey).closest('.sub-item');
  return which === 'row' ? row : row.children[which];
};
)js";

std::vector<CatalogueKeys> install_helpers(PageView &page) {
  page.eval(helpers);
  return catalogue_keys(page);
}

std::string quoted(const std::string &text) { return json(text).dump(); }

// Script that clicks a part of a category row ('row' for its empty space,
// 0 to 3 for the switch, label, count and arrow) or of a subcategory row
// ('row', or 0 to 2 for the switch, label, count).
std::string click(const std::string &key, const std::string *sub,
                  const std::string &which) {
  return "part(" + quoted(key) + ", " + (sub ? quoted(*sub) : "null") + ", " +
         which + ").click();";
}
std::string click_category(const std::string &key, const std::string &which) {
  return click(key, nullptr, which);
}
std::string click_sub(const std::string &key, const std::string &sub,
                      const std::string &which = "'row'") {
  return click(key, &sub, which);
}
std::string click_arrow(const std::string &key) {
  return click_category(key, "3");
}
constexpr const char *click_toggle_all =
    "document.querySelector('.btn-accent').click();";

json state(PageView &page) { return page.eval("return panelState();"); }
json violations(PageView &page) {
  return page.eval("return panelViolations();");
}
std::string badge(PageView &page) {
  return page.eval("return document.getElementById('catBadge').textContent;")
      .get<std::string>();
}

// The first category with at least `count` subcategories.
const CatalogueKeys &category_with(const std::vector<CatalogueKeys> &keys,
                                   std::size_t count) {
  for (const auto &category : keys) {
    if (category.subs.size() >= count) {
      return category;
    }
  }
  throw std::runtime_error("no category with enough subcategories");
}

TEST(Panel, AfterLoadEveryRowIsBuiltOnAndClosed) {
  PageView page;
  install_helpers(page);
  const auto rows = page.eval(R"js(
    const wrappers = [...document.getElementById('catList').children];
    return wrappers.map((w, i) => {
      const [key, cat] = Object.entries(DATA.categories)[i] || [];
      const [row, list] = w.children;
      const subs = [...list.children].map((s) => [...s.children].map((e) => [e.className, e.id, e.textContent]));
      const expectedSubs = Object.entries(cat.subcategories).map(([subKey, sub]) => [
        ['toggle-sm on', 'ts-' + key + '-' + subKey, ''], ['sub-label', '', sub.label], ['sub-count', '', String(sub.options.length)]]);
      const sum = Object.values(cat.subcategories).reduce((n, sub) => n + sub.options.length, 0);
      return {
        wrapper: [w.tagName, w.className, w.id, w.children.length],
        row: [...row.children].map((e) => [e.className, e.id, e.textContent]),
        expectedRow: [['toggle on', 't-' + key, ''], ['cat-label', '', cat.label], ['cat-count', '', String(sum)],
                      ['expand-arrow', 'arrow-' + key, '\u25b6']],
        rowClass: row.className,
        list: [list.className, list.id, list.offsetHeight],
        expectedList: ['sub-list', 'subs-' + key, 0],
        subRows: [...list.children].map((s) => s.className),
        subs, expectedSubs,
      };
    });
  )js");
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
  EXPECT_EQ(
      page.eval("return document.querySelectorAll('.disabled, .open').length;"),
      0);
}

TEST(Panel, AfterLoadBadgeTotalsAndCountsDescribeTheWholeCatalogue) {
  PageView page;
  const auto texts = page.eval(R"js(
    const text = (id) => document.getElementById(id).textContent;
    const count = (id, cls) => document.getElementById(id).parentElement.querySelector(cls).textContent;
    return [text('catBadge'), text('optionCount'), text('statsLine'),
            count('t-language_and_runtime', '.cat-count'),
            count('ts-language_and_runtime-programming_language', '.sub-count')];
  )js");
  EXPECT_EQ(texts,
            json({"34/34",
                  "3,049 OPTIONS \u00b7 34 SUBCATEGORIES \u00b7 16 CATEGORIES",
                  "3,049 options across 16 categories", "599", "299"}));
}

TEST(Panel, LabelsWithAnAmpersandShowItPlainAndHoldItEscaped) {
  PageView page;
  const auto labels = page.eval(R"js(
    return [...document.querySelectorAll('.cat-label')]
      .filter((e) => e.textContent.includes('&'))
      .map((e) => [e.textContent, e.innerHTML]);
  )js");
  EXPECT_EQ(labels, json::parse(R"([
    ["Language & Runtime", "Language &amp; Runtime"],
    ["Build & Repository Strategy", "Build &amp; Repository Strategy"],
    ["Observability & Monitoring", "Observability &amp; Monitoring"]])"));
}

TEST(Panel, ExpandArrowOpensAndClosesTheListWithoutTouchingTheSelection) {
  PageView page;
  const auto keys = install_helpers(page);
  const auto &category = category_with(keys, 2);
  const auto before = state(page);
  const std::string measure = R"js(
    await Promise.allSettled(document.getAnimations().map((a) => a.finished)); // transitions done
    const list = document.getElementById('subs-KEY');
    return [list.offsetHeight, list.scrollHeight,
            getComputedStyle(document.getElementById('arrow-KEY')).transform];
  )js";
  auto measure_for = [&] {
    std::string body = measure;
    for (auto at = body.find("KEY"); at != std::string::npos;
         at = body.find("KEY")) {
      body.replace(at, 3, category.key);
    }
    return page.eval(body);
  };

  page.eval(click_arrow(category.key));
  auto expected = before;
  expected["open"][category.key] = true;
  EXPECT_EQ(state(page), expected);
  EXPECT_EQ(badge(page), "34/34");
  const auto opened = measure_for();
  EXPECT_GT(opened[0], 0);
  EXPECT_EQ(opened[0], opened[1]);                   // every row shows
  EXPECT_EQ(opened[2], "matrix(0, 1, -1, 0, 0, 0)"); // turned 90 degrees

  page.eval(click_arrow(category.key));
  EXPECT_EQ(state(page), before);
  const auto closed = measure_for();
  EXPECT_EQ(closed[0], 0);
  EXPECT_EQ(closed[2], "none");
  EXPECT_EQ(violations(page), json::array());
}

TEST(Panel, ClosedListTakesNoRoomAndItsRowsCannotBeHit) {
  PageView page;
  const auto keys = install_helpers(page);
  const std::string &key = keys.front().key;
  const std::string probe =
      "await Promise.allSettled(document.getAnimations().map((a) => "
      "a.finished));"
      "const r = document.getElementById('t-" +
      key +
      "').closest('.category-item').getBoundingClientRect();"
      "const hit = document.elementFromPoint(r.left + 60, r.bottom + 8);"
      "return hit.closest('.sub-item, .category-item').className;";
  EXPECT_EQ(page.eval(probe), "category-item"); // the next category's row
  page.eval(click_arrow(key));
  EXPECT_EQ(page.eval(probe), "sub-item");
}

// Every part of a category row but the arrow toggles the whole category.
TEST(Panel, ClickAnywhereOnACategoryRowButTheArrowTogglesIt) {
  const char *parts[] = {"0", "1", "2", "'row'"}; // switch, label, count, row
  for (const char *which : parts) {
    SCOPED_TRACE(which);
    PageView page;
    const auto keys = install_helpers(page);
    const auto &category = category_with(keys, 2);
    const auto before = state(page);

    page.eval(click_category(category.key, which));
    auto expected = before;
    expected["enabled"][category.key] = false;
    for (const auto &sub : category.subs) {
      expected["subEnabled"][category.key][sub] = false;
    }
    EXPECT_EQ(state(page), expected);
    EXPECT_EQ(badge(page), std::to_string(34 - category.subs.size()) + "/34");
    EXPECT_EQ(violations(page), json::array());

    page.eval(click_category(category.key, which));
    EXPECT_EQ(state(page), before);
    EXPECT_EQ(badge(page), "34/34");
  }
}

TEST(Panel, LastSubcategoryOffSwitchesTheCategoryOffAndAnyBackOnSwitchesItOn) {
  PageView page;
  const auto keys = install_helpers(page);
  const auto &category = category_with(keys, 3);
  page.eval(click_arrow(category.key));
  for (std::size_t i = 0; i < category.subs.size(); ++i) {
    page.eval(click_sub(category.key, category.subs[i]));
    const bool last = i + 1 == category.subs.size();
    EXPECT_EQ(state(page)["enabled"][category.key], !last) << i;
    EXPECT_EQ(violations(page), json::array());
  }
  EXPECT_EQ(
      page.eval("return document.getElementById('t-" + category.key +
                "').closest('.category-item').classList.contains('disabled');"),
      true);
  page.eval(click_sub(category.key, category.subs[1], "1")); // its label
  const auto after = state(page);
  EXPECT_EQ(after["enabled"][category.key], true);
  EXPECT_EQ(after["subEnabled"][category.key][category.subs[1]], true);
  EXPECT_EQ(after["subEnabled"][category.key][category.subs[0]], false);
  EXPECT_EQ(violations(page), json::array());
}

TEST(Panel, PartlyOnCategoryClickedGoesAllOffThenAllOn) {
  PageView page;
  const auto keys = install_helpers(page);
  const auto &category = category_with(keys, 2);
  page.eval(click_arrow(category.key));
  page.eval(click_sub(category.key, category.subs[0]));
  ASSERT_EQ(state(page)["enabled"][category.key], true);

  page.eval(click_category(category.key, "1"));
  for (const auto &sub : category.subs) {
    EXPECT_EQ(state(page)["subEnabled"][category.key][sub], false) << sub;
  }
  page.eval(click_category(category.key, "1"));
  for (const auto &sub : category.subs) {
    EXPECT_EQ(state(page)["subEnabled"][category.key][sub], true) << sub;
  }
  EXPECT_EQ(badge(page), "34/34");
  EXPECT_EQ(violations(page), json::array());
}

TEST(Panel, ToggleAllFromAllOnSwitchesEverythingOffAndDimsEveryRow) {
  PageView page;
  install_helpers(page);
  page.eval(click_toggle_all);
  EXPECT_EQ(badge(page), "0/34");
  EXPECT_EQ(page.eval(R"js(
    const rows = document.querySelectorAll('.category-item, .sub-item');
    return [rows.length, document.querySelectorAll('.category-item.disabled, .sub-item.disabled').length,
            document.querySelectorAll('.on').length];
  )js"),
            json({16 + 34, 16 + 34, 0}));
  EXPECT_EQ(violations(page), json::array());
}

TEST(Panel, ToggleAllFromAnyPartialStateSwitchesEverythingOn) {
  struct Case {
    const char *name;
    std::string (*setup)(const CatalogueKeys &category);
    const char *badge_before;
  };
  const Case cases[] = {
      {"one subcategory off",
       [](const CatalogueKeys &c) {
         return click_arrow(c.key) + click_sub(c.key, c.subs[0]);
       },
       "33/34"},
      {"one category off",
       [](const CatalogueKeys &c) { return click_category(c.key, "0"); },
       nullptr},
      {"all off but one subcategory",
       [](const CatalogueKeys &c) {
         return std::string(click_toggle_all) + click_arrow(c.key) +
                click_sub(c.key, c.subs[1]);
       },
       "1/34"},
  };
  for (const auto &test_case : cases) {
    SCOPED_TRACE(test_case.name);
    PageView page;
    const auto keys = install_helpers(page);
    const auto &category = category_with(keys, 2);
    page.eval(test_case.setup(category));
    const auto before = state(page);
    if (test_case.badge_before != nullptr) {
      EXPECT_EQ(badge(page), test_case.badge_before);
    }
    EXPECT_NE(badge(page), "34/34");

    page.eval(click_toggle_all);
    EXPECT_EQ(badge(page), "34/34");
    const auto after = state(page);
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
  PageView page;
  const auto keys = install_helpers(page);
  page.eval(click_arrow(keys[0].key) + click_arrow(keys[2].key));
  const auto open = state(page)["open"];
  ASSERT_EQ(open[keys[0].key], true);
  for (int round = 0; round < 3; ++round) {
    page.eval(click_toggle_all);
    EXPECT_EQ(state(page)["open"], open) << round;
  }
}

// The selection as the panel's rules say it must be, kept beside the page.
struct Model {
  explicit Model(const std::vector<CatalogueKeys> &keys) : keys(keys) {
    for (const auto &category : keys) {
      on.emplace_back(category.subs.size(), true);
      open.push_back(false);
    }
  }
  void category_click(std::size_t c) { set(c, !any(c)); }
  void sub_click(std::size_t c, std::size_t s) { on[c][s] = !on[c][s]; }
  void toggle_all() {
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
      state["subEnabled"][keys[c].key] = json::object();
      for (std::size_t s = 0; s < keys[c].subs.size(); ++s) {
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
  PageView page;
  const auto keys = install_helpers(page);
  Model model(keys);
  std::mt19937 random(seed);
  auto below = [&](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  const char *category_parts[] = {"0", "1", "2", "'row'"};
  const char *sub_parts[] = {"0", "1", "2", "'row'"};

  for (int i = 0; i < clicks; ++i) {
    const std::size_t c = below(keys.size());
    const std::string &key = keys[c].key;
    std::string script;
    std::string what;
    switch (below(10)) {
    case 0:
      script = click_toggle_all;
      what = "TOGGLE ALL";
      model.toggle_all();
      break;
    case 1:
    case 2:
      script = click_arrow(key);
      what = "arrow of " + key;
      model.open[c] = !model.open[c];
      break;
    case 3:
    case 4:
    case 5: {
      const char *which = category_parts[below(std::size(category_parts))];
      script = click_category(key, which);
      what = "category " + key + " part " + which;
      model.category_click(c);
      break;
    }
    default: {
      const std::size_t s = below(keys[c].subs.size());
      if (!model.open[c]) { // only an open list's rows can be reached
        script = click_arrow(key);
        model.open[c] = true;
      }
      const char *which = sub_parts[below(std::size(sub_parts))];
      script += click_sub(key, keys[c].subs[s], which);
      what = "subcategory " + key + "/" + keys[c].subs[s] + " part " + which;
      model.sub_click(c, s);
      break;
    }
    }
    const auto result =
        page.eval(script + "return [panelState(), panelViolations()];");
    ASSERT_EQ(result[1], json::array())
        << "click " << i << ": " << what << " (seed " << seed << ")";
    ASSERT_EQ(result[0], model.as_json())
        << "click " << i << ": " << what << " (seed " << seed << ")";
  }
}

} // namespace
} // namespace vortema::testing
