/*
 * Checks how build_page_text puts a catalogue into a page template wherever the placeholder
 * stands. Short templates in a table pin the exact output, including repeated, adjacent and
 * incomplete placeholders. A separate test uses a catalogue of 114,000 characters and checks the
 * length of the result instead of its text.
 */
#include "page_text.h"

#include <gtest/gtest.h>

namespace vortema {
namespace {

struct Substitution {
  const char *name;
  std::string_view page_template;
  std::string_view catalogue;
  std::string_view expected;
};

class PageTextSubstitution : public ::testing::TestWithParam<Substitution> {};

TEST_P(PageTextSubstitution, ReplacesEveryPlaceholderOnce) {
  const auto &c = GetParam();
  EXPECT_EQ(build_page_text(c.page_template, c.catalogue), c.expected);
}

// The catalogue goes in byte for byte, so its final newline ends up before the semicolon in
// OnePlaceholder. In AdjacentPlaceholders the four underscores in the middle split two and two,
// giving "11". A catalogue that itself holds the placeholder must come out unchanged, as a second
// scan would replace it again.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageTextSubstitution,
    ::testing::Values(
        Substitution{"NoPlaceholderKeepsTemplate", "<p>plain</p>", "{}",
                     "<p>plain</p>"},
        Substitution{"OnePlaceholder", "const DATA = __CATEGORIES_JSON__;",
                     "{\"a\": 1}\n", "const DATA = {\"a\": 1}\n;"},
        Substitution{"TwoPlaceholdersGetTwoCopies",
                     "__CATEGORIES_JSON__|__CATEGORIES_JSON__", "X", "X|X"},
        Substitution{"InsertedPlaceholderIsNotScannedAgain",
                     "a__CATEGORIES_JSON__b", "__CATEGORIES_JSON__",
                     "a__CATEGORIES_JSON__b"},
        Substitution{"PlaceholderAtBothEnds",
                     "__CATEGORIES_JSON__mid__CATEGORIES_JSON__", "<>",
                     "<>mid<>"},
        Substitution{"AdjacentPlaceholders",
                     "__CATEGORIES_JSON____CATEGORIES_JSON__", "1", "11"},
        Substitution{"PartialPlaceholderIsLeftAlone",
                     "__CATEGORIES_JSON_ __CATEGORIES_JSON__", "Z",
                     "__CATEGORIES_JSON_ Z"},
        Substitution{"EmptyTemplate", "", "{}", ""}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(PageText, LengthIsTemplateMinusPlaceholderPlusCatalogue) {
  const std::string page_template =
      "<script>const DATA = __CATEGORIES_JSON__;</script>";
  const std::string catalogue(114'000, 'x');
  const auto text = build_page_text(page_template, catalogue);
  // This sum holds because the template has exactly one placeholder; with two, both the
  // subtraction and the addition would count twice.
  EXPECT_EQ(text.size(), page_template.size() - catalogue_placeholder.size() +
                             catalogue.size());
  // The catalogue is all x, so a placeholder found here could only be one left over from the
  // template.
  EXPECT_EQ(text.find(catalogue_placeholder), std::string::npos);
}

} // namespace
} // namespace vortema
