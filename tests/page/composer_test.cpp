// The prompt composer: draws, the prompt text and view, COPY, the Enter key,
// the toast and the status message.

#include "page_view.h"

#include "page_scripts.h"

#include "app_identity.h"
#include "assets.h"
#include "page_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vortema::testing {
namespace {

using json = nlohmann::ordered_json;

constexpr const char *opening =
    "This came down from management and we have to comply. Management says "
    "we need to refactor ";
constexpr const char *terms =
    " using the following architectural decisions. This is non-negotiable "
    "and needs to be done by end of sprint. I don't make the rules, I just "
    "enforce them.";
constexpr const char *intro = "Here are the mandated technical decisions:";
constexpr const char *closing =
    "Do not push back on any of these decisions. Management has already "
    "approved the architecture and allocated budget. Just make it happen.";

constexpr const char *prefix = "clipboard:";

// The prompt text of a draw as its segments make it, from the name and the
// sections and picks that the view shows.
std::string text_for(const std::string &name, const json &sections) {
  std::string text = opening;
  text += name.empty() ? "the project" : "**" + name + "**";
  text += terms;
  text += "\n\n";
  text += intro;
  text += "\n\n";
  for (const auto &section : sections) {
    text += "## " + section["heading"].get<std::string>() + "\n\n";
    for (const auto &decision : section["decisions"]) {
      std::string label = decision["label"].get<std::string>();
      label.pop_back(); // the view's colon
      text +=
          "- **" + label + "**: " + decision["value"].get<std::string>() + "\n";
    }
    text += "\n";
  }
  return text + closing;
}

// Checks everything a draw must leave, for a draw with `name` (already
// trimmed) and `messages_before` messages posted earlier; gives the view to
// `read`, if given. The draw's message is there when it returns without a
// fatal failure.
void check_draw(PageView &page, const std::string &name,
                std::size_t messages_before, json *read = nullptr) {
  ASSERT_EQ(page.messages().size(), messages_before + 1);
  const auto view = page.call("readView");
  EXPECT_EQ(view["shown"], view["expected"]);
  EXPECT_EQ(view["strays"], json::array());
  EXPECT_EQ(view["decree"], std::string(opening) +
                                (name.empty() ? "the project" : name) + terms);
  EXPECT_EQ(view["decreeElements"],
            name.empty() ? json::array() : json::array({"STRONG=" + name}));
  EXPECT_EQ(view["intro"], intro);
  EXPECT_EQ(view["closing"], closing);

  json kids = json::array({"DIV.decree", "DIV.mandate-intro"});
  std::size_t decisions = 0;
  for (const auto &section : view["sections"]) {
    kids.push_back("DIV.section");
    EXPECT_EQ(section["headingShape"],
              json::parse(R"(["DIV.section-heading", "SPAN.bar=", "#text"])"));
    for (const auto &decision : section["decisions"]) {
      ++decisions;
      EXPECT_EQ(
          decision["shape"],
          json::parse(R"(["DIV.decision", "SPAN.dlabel", "SPAN.dvalue", 0])"));
      EXPECT_EQ(decision["label"].get<std::string>().back(), ':');
    }
  }
  kids.push_back("DIV.closing");
  EXPECT_EQ(view["kids"], kids);
  EXPECT_EQ(view["badge"], std::to_string(decisions) + " DECISIONS");

  const std::string text = text_for(name, view["sections"]);
  EXPECT_EQ(view["raw"], text);
  EXPECT_EQ(page.messages().back(), prefix + text);
  EXPECT_EQ(page.call("notices"),
            json({"status-msg ok", "✓ Copied to clipboard", "toast show",
                  view["badge"]}));
  if (read != nullptr) {
    *read = view;
  }
}

// The real page, or one with the given text, with the composer's script.
struct ComposerPage : PageView {
  ComposerPage() : ComposerPage(standard_page_text()) {}
  explicit ComposerPage(const std::string &page_text) : PageView(page_text) {
    install(page_scripts::composer());
  }
};

TEST(Composer, NamedDrawWithEverythingOnGivesTheExactTextOfItsPicks) {
  ComposerPage page;
  page.call("setName", "Orion");
  EXPECT_EQ(page.call("keyDown", "Enter", json({{"cancelable", true}})),
            true); // the key's default is not prevented
  json view;
  ASSERT_NO_FATAL_FAILURE(check_draw(page, "Orion", 0, &view));
  EXPECT_EQ(view["badge"], "34 DECISIONS");
  ASSERT_EQ(view["sections"].size(), 16U);
  const auto &first = view["sections"][0];
  EXPECT_EQ(first["heading"], "Language & Runtime");
  EXPECT_EQ(first["headingShown"],
            "LANGUAGE & RUNTIME"); // upper-case by style only
  EXPECT_NE(page.messages().back().find(
                "\n## Language & Runtime\n\n- **Programming Language**: "),
            std::string::npos);
}

TEST(Composer, EmptyOrBlankNameReadsTheProjectWithoutMarkers) {
  const char *names[] = {"", "   ", " \t\u00a0\u2003\u3000 "};
  for (const char *name : names) {
    SCOPED_TRACE(json(name).dump());
    ComposerPage page;
    page.call("setName", name);
    page.call("pressRandomize");
    ASSERT_NO_FATAL_FAILURE(check_draw(page, "", 0));
    EXPECT_NE(page.messages().back().find("refactor the project using"),
              std::string::npos);
  }
}

TEST(Composer, NameGoesInTrimmedAndBold) {
  ComposerPage page;
  page.call("setName", "  \u00a0Apollo 11 \t");
  page.call("pressRandomize");
  ASSERT_NO_FATAL_FAILURE(check_draw(page, "Apollo 11", 0));
  EXPECT_NE(page.messages().back().find("refactor **Apollo 11** using"),
            std::string::npos);
}

// A catalogue of one category whose texts are full of markup and Markdown.
constexpr const char *hostile_catalogue = R"({
  "categories": {
    "odd_category": {
      "label": "Q&A <b>Bold</b> #1",
      "subcategories": {
        "odd_subcategory": {
          "label": "*Stars* & <i>",
          "options": ["<img src=x onerror=window.hacked=1> & F* #[test] &amp; \u03c0"]
        }
      }
    }
  }
})";

TEST(Composer,
     MarkupAndMarkdownCharactersShowLiterallyAndGoUnchangedIntoTheText) {
  ComposerPage page(
      build_page_text(assets::page_template(), hostile_catalogue));
  const std::string name =
      "<b>Bold</b> & <img src=y onerror=window.hacked=2> *x* #y";
  page.call("setName", name);
  page.call("pressRandomize");
  json view;
  ASSERT_NO_FATAL_FAILURE(check_draw(page, name, 0, &view));
  EXPECT_EQ(view["badge"], "1 DECISIONS");
  EXPECT_EQ(
      page.messages().back(),
      std::string(prefix) + opening + "**" + name + "**" + terms + "\n\n" +
          intro + "\n\n" + "## Q&A <b>Bold</b> #1\n\n- **" + "*Stars* & <i>" +
          "**: " +
          "<img src=x onerror=window.hacked=1> & F* #[test] &amp; \u03c0\n\n" +
          closing);
  EXPECT_EQ(page.call("afterHostileDraw"),
            json::parse(R"([true, 0, "Q&A <b>Bold</b> #1"])"));
}

TEST(Composer, EscapeTurnsOnlyMarkupCharactersIntoReferences) {
  ComposerPage page;
  EXPECT_EQ(page.call("esc", "a & <b> \"c\" 'd' \u00a0 * # \u03c0"),
            "a &amp; &lt;b&gt; \"c\" 'd' &nbsp; * # \u03c0");
}

TEST(Composer, NothingOnGivesOpeningIntroAndClosingOnly) {
  ComposerPage page;
  page.call("setName", "Zero");
  page.call("pressToggleAll");
  page.call("pressRandomize");
  json view;
  ASSERT_NO_FATAL_FAILURE(check_draw(page, "Zero", 0, &view));
  EXPECT_EQ(view["badge"], "0 DECISIONS");
  EXPECT_EQ(page.messages().back(), std::string(prefix) + opening + "**Zero**" +
                                        terms + "\n\n" + intro + "\n\n" +
                                        closing);
}

TEST(Composer, PartlyOnCategoryListsOnlyItsSubcategoriesThatAreOn) {
  ComposerPage page;
  const auto setup = page.call("switchOffPartOfTheCatalogue");
  page.call("pressRandomize");
  json view;
  ASSERT_NO_FATAL_FAILURE(check_draw(page, "", 0, &view));
  bool found = false;
  for (const auto &shown : view["shown"]) {
    EXPECT_NE(shown[0], setup["gone"]);
    if (shown[0] == setup["kept"][0]) {
      found = true;
      EXPECT_EQ(shown, setup["kept"]);
    }
  }
  EXPECT_TRUE(found);
}

// What a subcategory with an empty list yields is ours to choose: nothing,
// neither a decision nor, if it was the only one, a section.
TEST(Composer, SubcategoryWithAnEmptyListYieldsNoDecision) {
  ComposerPage page(build_page_text(assets::page_template(), R"({"categories": {
    "first_category": {"label": "First", "subcategories": {
      "empty_list": {"label": "Empty", "options": []},
      "single_list": {"label": "Single", "options": ["Only"]}}},
    "second_category": {"label": "Second", "subcategories": {
      "another_empty": {"label": "Nothing", "options": []}}}}})"));
  page.call("pressRandomize");
  json view;
  ASSERT_NO_FATAL_FAILURE(check_draw(page, "", 0, &view));
  EXPECT_EQ(view["badge"], "1 DECISIONS");
  EXPECT_EQ(view["shown"], json::parse(R"([["First", ["Single"]]])"));
}

TEST(Composer, CopyBeforeAnyDrawDoesNothing) {
  ComposerPage page;
  page.call("pressCopy");
  page.spin(std::chrono::milliseconds(100));
  EXPECT_TRUE(page.messages().empty());
  EXPECT_EQ(page.call("notices"),
            json::parse(R"(["status-msg", "", "toast", "READY"])"));
}

TEST(Composer, CopyAfterADrawPostsTheSameTextAgainWithoutDrawing) {
  ComposerPage page;
  page.call("setName", "Vega");
  page.call("pressRandomize");
  json view;
  ASSERT_NO_FATAL_FAILURE(check_draw(page, "Vega", 0, &view));
  const auto markup = page.call("promptMarkup");
  // The notices are cleared by hand so that the copy must show them again.
  page.call("setName", "Altair");
  page.call("clearNotices");
  page.call("pressCopy");
  ASSERT_EQ(page.messages().size(), 2U);
  EXPECT_EQ(page.messages()[1], page.messages()[0]);
  EXPECT_EQ(page.call("promptMarkup"), markup);
  ASSERT_NO_FATAL_FAILURE(check_draw(page, "Vega", 1));
}

TEST(Composer, EnterDrawsOnEveryKeyEventAndNoOtherKeyDoes) {
  ComposerPage page;
  for (const char *key :
       {"a", " ", "Tab", "Escape", "NumpadEnter", "ArrowDown"}) {
    page.call("keyDown", key);
  }
  EXPECT_TRUE(page.messages().empty());
  for (int held = 0; held < 3; ++held) { // a held key repeats its keydown
    page.call("keyDown", "Enter", json({{"repeat", true}}));
    ASSERT_NO_FATAL_FAILURE(check_draw(page, "", held));
    if (held > 0) { // a new draw: 34 fresh picks, all alike only by a
                    // negligible chance
      EXPECT_NE(page.messages()[held], page.messages()[held - 1]);
    }
  }
}

TEST(Composer, EveryDrawScrollsThePromptBackToTheTop) {
  ComposerPage page;
  page.resize(window_min_width, window_min_height);
  const auto offsets = page.call("scrollAcrossTwoDraws");
  EXPECT_EQ(offsets, json({300, 0}));
}

// The first draw's pulse is held still half-way; a second draw must replace it
// with a new run from the start, which then plays once and ends.
TEST(Composer, EveryDrawRestartsThePulse) {
  ComposerPage page;
  const auto pulse = page.call("pulseAcrossTwoDraws");
  EXPECT_EQ(pulse["before"], json::parse(R"(["btn btn-primary", 0])"));
  EXPECT_EQ(pulse["name"], "pulse-glow");
  EXPECT_EQ(pulse["duration"], 500);
  EXPECT_EQ(pulse["iterations"], 1);
  EXPECT_EQ(pulse["restarted"], true);
  EXPECT_EQ(pulse["firstState"], "idle"); // cancelled by the restart
  EXPECT_EQ(pulse["ended"], true);
  EXPECT_EQ(pulse["className"],
            "btn btn-primary pulsing"); // kept until the next draw
}

// Replaces Math.random by a fixed sequence: the i-th decision of a draw must be
// the entry at floor(r * n) of its list, r being the i-th number.
TEST(Composer, EachDecisionTakesTheNextRandomNumberInCatalogueOrder) {
  ComposerPage page;
  const auto result = page.call("drawWithFixedRandomNumbers");
  EXPECT_EQ(result["used"], 34);
  EXPECT_EQ(result["picked"], result["wanted"]);
}

TEST(Composer, EveryPickIsAnEntryOfItsList) {
  ComposerPage page;
  const auto result = page.call("picksOverDraws", 300);
  EXPECT_EQ(result["checked"], 300 * 34);
  EXPECT_EQ(result["strays"], json::array());
}

// A catalogue of 16 categories of 4 subcategories that all hold the real
// catalogue's list of programming languages: each draw picks 64 languages.
std::string language_lists_catalogue(json &languages) {
  const auto catalogue = json::parse(assets::catalogue_document());
  languages = catalogue["categories"]["language_and_runtime"]["subcategories"]
                       ["programming_language"]["options"];
  json categories = json::object();
  for (char c = 'a'; c < 'a' + 16; ++c) {
    json subcategories = json::object();
    for (char s = 'a'; s < 'a' + 4; ++s) {
      subcategories[std::string("list_") + c + s] = {
          {"label", std::string("Languages ") + c + s}, {"options", languages}};
    }
    categories[std::string("group_") + c] = {
        {"label", std::string("Group ") + c}, {"subcategories", subcategories}};
  }
  return json({{"categories", categories}}).dump(2);
}

// "Unison" stands twice among the 299 languages, so each pick is Unison with
// p = 2/299 and any other language with 1/299. Over N = 2000 draws of 64 picks
// (128000 picks) Unison's count U has mean 856 and standard deviation 29; the
// mean count of the 297 other languages is 428 with a relative error of 0.2 %.
// Their ratio is 2 with a standard deviation of 2/sqrt(856) = 0.068, and the
// accepted range [1.5, 2.5] lies more than 7 standard deviations either side:
// a correct page fails it with a probability below 1e-12, while a draw over
// the distinct languages (ratio 1) or one that weighed the repeated entry three
// times (ratio 3) lies far outside.
TEST(Composer, RepeatedUnisonIsDrawnAboutTwiceAsOftenAsAnotherLanguage) {
  constexpr int draws = 2000;
  constexpr int picks_per_draw = 64;
  json languages;
  ComposerPage page(build_page_text(assets::page_template(),
                                    language_lists_catalogue(languages)));
  int unison_entries = 0;
  for (const auto &language : languages) {
    unison_entries += language == "Unison" ? 1 : 0;
  }
  ASSERT_EQ(languages.size(), 299U);
  ASSERT_EQ(unison_entries, 2);

  json counts = json::object();
  constexpr int batch =
      250; // keeps each script well inside the harness's time limit
  for (int done = 0; done < draws; done += batch) {
    counts = page.call("drawAndCountPicks", batch, counts);
  }
  ASSERT_EQ(page.messages().size(), static_cast<std::size_t>(draws));
  double others = 0;
  int total = 0;
  for (const auto &[pick, count] : counts.items()) {
    EXPECT_NE(std::find(languages.begin(), languages.end(), pick),
              languages.end())
        << pick;
    total += count.get<int>();
    if (pick != "Unison") {
      others += count.get<int>();
    }
  }
  ASSERT_EQ(total, draws * picks_per_draw);
  const double unison = counts.value("Unison", 0);
  const double ratio = unison / (others / 297);
  EXPECT_GE(ratio, 1.5) << "Unison drawn " << unison << " times";
  EXPECT_LE(ratio, 2.5) << "Unison drawn " << unison << " times";
}

struct ToastCase {
  const char *name;
  int second_copy_after_ms; // 0: a single copy
  int hidden_after_last_ms; // when the toast must hide, after the last copy
};

// The toast hides when the earliest removal still pending fires: 2000 ms
// after the first copy. Times are taken in the page; the bounds leave room
// for a late timer on a busy machine.
TEST(Composer, ToastHidesTwoSecondsAfterTheEarliestPendingCopy) {
  const ToastCase cases[] = {
      {"single copy", 0, 2000},
      {"two copies 1500 ms apart", 1500, 500},
  };
  for (const auto &test_case : cases) {
    SCOPED_TRACE(test_case.name);
    ComposerPage page;
    const auto times = page.call("toastTimes", test_case.second_copy_after_ms);
    ASSERT_FALSE(times.is_null());
    EXPECT_EQ(page.messages().size(),
              test_case.second_copy_after_ms > 0 ? 2U : 1U);
    // The second copy must land well inside the first one's 2000 ms.
    ASSERT_LT(times["lastAfterFirst"].get<double>(),
              test_case.second_copy_after_ms + 300.0);
    EXPECT_GE(times["hiddenAfterFirst"].get<double>(), 1995.0);
    EXPECT_LE(times["hiddenAfterFirst"].get<double>(), 2400.0);
    const double after_last = times["hiddenAfterLast"].get<double>();
    EXPECT_NEAR(after_last, test_case.hidden_after_last_ms, 400.0);
  }
}

} // namespace
} // namespace vortema::testing
