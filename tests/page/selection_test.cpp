// Where text can be selected: in the mandate and in the project field, by
// pointer, keys and script alike, and nowhere else on the page.
#include "page_scripts.h"
#include "page_view.h"
#include "person.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vortema::testing {
namespace {

using json = nlohmann::ordered_json;

// The real page after a draw, with the selection suite's script and every
// selection outside the prompt recorded from now on.
struct SelectionPage : PageView {
  SelectionPage() {
    install(page_scripts::selection());
    eval("doRandomize();");
    call("watchSelections");
  }
};

TEST(Selection, NothingOutsideThePromptAndTheFieldIsEverSelected) {
  SelectionPage page;
  Person person(page);
  struct Attempt {
    const char *what;
    std::function<void()> make;
    // A script's selection exists until the page takes it away; the
    // pointer's never comes about.
    bool by_script;
  };
  const std::vector<Attempt> attempts = {
      {"a script selecting the header",
       [&] { page.call("selectContents", ".header"); }, true},
      {"a script selecting the whole page",
       [&] { page.call("selectContents", "body"); }, true},
      {"a double click on the header's title",
       [&] { person.click(".header-title", 0, 0, 2); }, false},
      {"a triple click on the header's totals",
       [&] { person.click("#optionCount", 0, 0, 3); }, false},
      {"a double click on the panel's title",
       [&] { person.click(".card-title", 0, 0, 2); }, false},
      {"a triple click on the status bar",
       [&] { person.click("#statsLine", 0, 0, 3); }, false},
      {"a drag from the header into the mandate",
       [&] { person.drag(".header-title", ".decree"); }, false},
  };
  for (const auto &attempt : attempts) {
    SCOPED_TRACE(attempt.what);
    attempt.make();
    const auto state = page.call("selectionState");
    EXPECT_EQ(state["text"], "");
    if (!attempt.by_script) {
      EXPECT_EQ(state["outside"], json::array());
    }
  }
}

// A drag that starts in the mandate and goes on past it, and a script's
// selection from the mandate out to the status bar, stop at the mandate's
// edge.
TEST(Selection, ASelectionFromTheMandateStopsAtItsEdge) {
  SelectionPage page;
  Person person(page);
  const auto whole = page.call("selectionState")["prompt"].get<std::string>();
  ASSERT_FALSE(whole.empty());
  struct Reach {
    const char *what;
    std::function<void()> make;
    bool from_start; // whether the selection runs from the mandate's start
    bool to_end;     // and to its end
  };
  const std::vector<Reach> reaches = {
      {"a drag down to the status bar",
       [&] { person.drag(".dlabel", "#statsLine"); }, false, true},
      {"a drag up to the header",
       [&] { person.drag(".section:nth-last-child(2) .dlabel", ".header"); },
       true, false},
      {"a script's selection to the status bar",
       [&] { page.call("selectFromPromptTo", "#statusMsg"); }, true, true},
  };
  for (const auto &reach : reaches) {
    SCOPED_TRACE(reach.what);
    page.call("selectNothing");
    reach.make();
    const auto state = page.call("selectionState");
    const auto text = state["text"].get<std::string>();
    EXPECT_EQ(state["inPrompt"], true) << text;
    EXPECT_EQ(whole.starts_with(text), reach.from_start) << text;
    EXPECT_EQ(whole.ends_with(text), reach.to_end) << text;
  }
}

TEST(Selection, TheMandateAndTheFieldSelectAsText) {
  SelectionPage page;
  Person person(page);
  const auto whole = page.call("selectionState")["prompt"];

  const auto word = page.call("firstWordOffset", ".decree");
  person.click(".decree", word[0], word[1], 2);
  auto state = page.call("selectionState");
  EXPECT_EQ(state["text"], "This");
  EXPECT_EQ(state["inPrompt"], true);

  person.click(".mandate-intro", 0, 0, 3);
  EXPECT_EQ(page.call("selectionState")["text"],
            "Here are the mandated technical decisions:");

  // Ctrl+A with the focus in the mandate, where a click puts it.
  person.click(".mandate-intro");
  person.press("ctrl+a");
  state = page.call("selectionState");
  EXPECT_EQ(state["text"], whole);
  EXPECT_EQ(state["inPrompt"], true);

  person.click("#projectName");
  person.type("Alpha Centauri");
  person.press("ctrl+a");
  EXPECT_EQ(page.call("fieldSelection"), "Alpha Centauri");
  person.press_each({"End", "shift+ctrl+Left"});
  EXPECT_EQ(page.call("fieldSelection"), "Centauri");
  EXPECT_EQ(page.call("selectionState")["outside"], json::array());
}

} // namespace
} // namespace vortema::testing
