// The page's static frame: its elements, its design tokens and its layout.

#include "page_view.h"

#include "page_scripts.h"

#include "app_identity.h"
#include "assets.h"
#include "page_text.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace vortema::testing {
namespace {

using namespace std::chrono_literals;

// The document as an outline (outline() in scripts/skeleton.js).
std::string outline(PageView &page, bool redact) {
  // The script goes in on every call, so a page outlined twice, as one test below does, has it
  // installed twice.
  page.install(page_scripts::skeleton());
  return page.call("outline", redact).get<std::string>();
}

// A page whose catalogue is no valid expression: its script never runs.
std::string page_without_script() {
  // The lone brace makes the catalogue statement a syntax error, and JavaScript rejects a whole
  // script element that does not parse. No later statement in it runs either, so the page cannot
  // end up half filled.
  return build_page_text(assets::page_template(), "{");
}

// Two spaces stand for each level of depth, and attributes other than class and id come in
// alphabetical order. The raw string needs its own delimiter because text such as doRandomize()"
// holds the two characters that would end an undelimited one. No newline follows the last line,
// and the comparison is exact, so any change to the template's elements, attributes or wording has
// to be made here as well.
constexpr const char *static_outline = R"outline(html[lang="en"]
  head
    meta[charset="utf-8"]
    meta[content="width=device-width, initial-scale=1"][name="viewport"]
    style
  body
    div.app
      div.header
        div.header-left
          div.header-logo
            "VORTEMA"
          div.header-title
            "Architecture Decision Randomizer"
        div.header-right#optionCount
      div.project-bar
        label[for="projectName"]
          "Project"
        input.project-input#projectName[autofocus=""][placeholder="Enter project name…"][spellcheck="false"][type="text"]
        div.actions
          button.btn.btn-primary#randomizeBtn[aria-label="Randomize"][onclick="doRandomize()"]
            "↻ RANDOMIZE"
          button.btn.btn-secondary[onclick="doCopy()"]
            "COPY"
          button.btn.btn-accent[onclick="doToggleAll()"]
            "TOGGLE ALL"
      div.main
        div.card
          div.card-header
            div.card-title
              span.dot
              "CATEGORIES"
            div.card-badge.badge-cyan#catBadge[aria-live="polite"]
              "0/0"
          div.card-body#catList
        div.card
          div.card-header
            div.card-title
              span.dot
              "GENERATED PROMPT"
            div.card-badge.badge-green#promptBadge[aria-live="polite"]
              "READY"
          div.card-body#promptPanel
            div.prompt-body#promptBody[aria-label="Generated prompt"][aria-labelledby="promptOpening"][role="article"][tabindex="0"]
              div.placeholder-msg
                "Enter a project name and click"
                br
                strong[style="color: var(--accent)"]
                  "↻ RANDOMIZE"
                br
                "to generate a management architecture mandate."
      div.status-bar
        div.status-msg#statusMsg[role="status"]
        div#statsLine
    div.toast#toast[aria-hidden="true"][role="status"]
      "✓ Copied to clipboard"
    div.visually-hidden#announcer[aria-live="polite"]
    script)outline";

TEST(Skeleton, WithoutItsScriptThePageShowsTheWholeStaticFrame) {
  PageView page(page_without_script());
  EXPECT_EQ(outline(page, false), static_outline);
}

// Equal redacted outlines show that the script changes nothing beyond what redaction hides. The
// second comparison guards the first: if the script had not run in the real page, both outlines
// would match there too, and the test would prove nothing.
TEST(Skeleton, TheScriptFillsOnlyThePanelBodyTheTotalsAndTheBadge) {
  PageView bare(page_without_script());
  PageView page;
  EXPECT_EQ(outline(page, true), outline(bare, true));
  EXPECT_NE(outline(page, false), outline(bare, false));
}

// Counts the placeholder by searching again from one character past the first hit, then ties it to
// the exact opening of the script element.
TEST(Skeleton, TheTemplateHoldsThePlaceholderOnceAsTheFirstStatement) {
  const std::string page_template(assets::page_template());
  const std::string statement = "<script>\nconst DATA = __CATEGORIES_JSON__;\n";
  const auto first = page_template.find("__CATEGORIES_JSON__");
  // Has to stop the test here: npos + 1 wraps round to 0, so the next search would start over,
  // find nothing and pass.
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(page_template.find("__CATEGORIES_JSON__", first + 1),
            std::string::npos);
  // Rules out npos before the next comparison, where two failed searches would count as equal.
  EXPECT_NE(page_template.find(statement), std::string::npos);
  EXPECT_EQ(page_template.find("<script"),
            page_template.find(statement)); // the only script element
}

// Checks two layers of focus. The document keeps its active element even while another widget has
// the window's focus, so the second check alone would not show that typed keys arrive.
TEST(Skeleton, TheProjectFieldHasTheCaretWhenThePageOpens) {
  PageView page;
  // Typed keys go to the window's focus widget: the view, then in the page
  // the project field.
  EXPECT_EQ(gtk_window_get_focus(GTK_WINDOW(page.window())), page.view());
  EXPECT_EQ(page.eval("return document.activeElement.id;"), "projectName");
}

TEST(Skeleton, ProjectLabelIsUpperCaseByStyleOnly) {
  PageView page;
  page.install(page_scripts::skeleton());
  const auto label = page.call("projectLabel");
  // The outline above holds the label in mixed case too, so the capitals may not move into the
  // template.
  EXPECT_EQ(label, nlohmann::ordered_json({"Project", "PROJECT"}));
}

// Both members are compared as plain strings, so a value must match in spelling as well as
// meaning: 0.10 in place of 0.1 would fail.
struct Token {
  const char *name;
  const char *value;
};

TEST(Skeleton, DesignTokensReadBackWithTheirExactValues) {
  // clang-format off
  const Token tokens[] = {
      {"--bg", "#060d1a"},
      {"--bg-card", "#0c1829"},
      {"--bg-card-alt", "#101e34"},
      {"--bg-input", "#08111f"},
      {"--border", "rgba(255, 255, 255, 0.055)"},
      {"--border-light", "rgba(255, 255, 255, 0.09)"},
      {"--text", "#dce4f0"},
      {"--text-muted", "#5e7491"},
      {"--text-dim", "#334155"},
      {"--accent", "#22d3ee"},
      {"--accent-soft", "rgba(34, 211, 238, 0.12)"},
      {"--indigo", "#818cf8"},
      {"--yellow", "#fbbf24"},
      {"--green", "#34d399"},
      {"--green-soft", "rgba(52, 211, 153, 0.1)"},
      {"--red", "#f87171"},
      {"--red-soft", "rgba(248, 113, 113, 0.1)"},
      {"--radius", "16px"},
      {"--radius-sm", "10px"},
      {"--radius-xs", "6px"},
  };
  // clang-format on
  PageView page;
  page.install(page_scripts::skeleton());
  const auto values = page.call("designTokens");
  // The loop below finds tokens that are missing or changed, but not ones that were added; the
  // equal count covers those. A new token in the page therefore needs a row in the table.
  EXPECT_EQ(values.size(), std::size(tokens)) << values.dump(1);
  for (const auto &token : tokens) {
    // The default makes a missing token fail as an ordinary mismatch under its own name, and the
    // loop goes on to the rest.
    EXPECT_EQ(values.value(token.name, "(absent)"), token.value) << token.name;
  }
}

struct WindowSize {
  int width;
  int height;
};

// The real page with the skeleton's script, in a window of the size given.
class SkeletonLayout : public ::testing::TestWithParam<WindowSize> {
protected:
  // The window gets its size before a test measures anything, since the expected positions are
  // worked out from the same parameter.
  SkeletonLayout() {
    page.resize(GetParam().width, GetParam().height);
    page.install(page_scripts::skeleton());
  }

  PageView page;
};

// Every list open and a prompt drawn: both panels hold more than they can
// show, which must scroll inside them and never move the page.
TEST_P(SkeletonLayout, CategoriesColumnIs310pxAndOnlyThePanelBodiesScroll) {
  const auto [width, height] = GetParam();
  const auto layout = page.call("layoutWithEverythingOpen");
  ASSERT_FALSE(layout.is_null());
  EXPECT_EQ(layout["left"][0], 16);
  EXPECT_EQ(layout["left"][1], 310);
  // Left margin, column width and gap: the right panel starts at 336 whatever the window's width.
  // Its second entry is its right edge, not its width, so a window 1000 wide expects 984 there.
  EXPECT_EQ(layout["right"][0], 16 + 310 + 10);
  EXPECT_EQ(layout["right"][1], width - 16);
  EXPECT_EQ(layout["right"][2], layout["left"][2]); // both stretch to the grid
  EXPECT_EQ(layout["statusBottom"], height - 10);
  // Both pairs must equal the window's size, so a panel that stretched the page instead of
  // scrolling would show here.
  EXPECT_EQ(layout["page"],
            nlohmann::ordered_json({width, height, width, height}));
  // Gives the size check its force: panels whose contents fitted would leave the page unmoved in
  // any case.
  EXPECT_EQ(layout["panelsOverflow"], nlohmann::ordered_json({true, true}));
}

// Measures the toast both hidden and shown, since an element with opacity 0 can still catch
// clicks. Hidden it rests at 8, shown at 16, so it moves down by 8 pixels as it appears. The
// opacity and z-index are compared as strings, the positions as numbers.
TEST_P(SkeletonLayout, ToastSitsTopRightAndNeverTakesAClick) {
  const auto [width, height] = GetParam();
  const auto toast = page.call("toastPlacement");
  ASSERT_FALSE(toast.is_null());
  EXPECT_EQ(toast["position"], "fixed");
  EXPECT_EQ(toast["zIndex"], "100");
  EXPECT_EQ(toast["pointer"], "none");
  EXPECT_EQ(toast["hidden"]["opacity"], "0");
  EXPECT_EQ(toast["hidden"]["top"], 16 - 8);
  EXPECT_EQ(toast["hidden"]["hit"], false);
  EXPECT_EQ(toast["shown"]["opacity"], "1");
  EXPECT_EQ(toast["shown"]["top"], 16);
  EXPECT_EQ(toast["shown"]["right"], width - 16);
  EXPECT_EQ(toast["shown"]["hit"], false);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SkeletonLayout,
    ::testing::Values(WindowSize{window_min_width, window_min_height},
                      WindowSize{window_width, window_height}),
    [](const auto &info) {
      // Joins the sizes with a letter, as in 800x600, because GoogleTest allows only letters,
      // digits and underscores in these names. It also refuses duplicates, so the two sizes must
      // differ.
      return std::to_string(info.param.width) + "x" +
             std::to_string(info.param.height);
    });

} // namespace
} // namespace vortema::testing
