/*
 * Splits the prompt into lines and walks them with one cursor, in step with the catalogue from the
 * assets, so a missing, extra or reordered line shows up as a mismatch at its place. A failed
 * ASSERT returns from this helper only; the calling test goes on.
 */
#include "whole_prompt.h"

#include "assets.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>
#include <vector>

namespace vortema::testing {
namespace {

// getline drops the line breaks and gives no extra empty line for a final one, which is why the
// last check below looks at the text itself.
std::vector<std::string> lines_of(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
  }
  return lines;
}

} // namespace

void expect_whole_prompt(const std::string &text, const std::string &name) {
  // ordered_json keeps the document's key order, which the sections must follow; plain json would
  // sort the keys.
  const auto catalogue =
      nlohmann::ordered_json::parse(assets::catalogue_document());
  const auto lines = lines_of(text);
  ASSERT_GE(lines.size(), 5u) << text;
  EXPECT_EQ(lines[0],
            "This came down from management and we have to comply. "
            "Management says we need to refactor **" +
                name +
                "** using the following architectural decisions. This is "
                "non-negotiable and needs to be done by end of sprint. I "
                "don't make the rules, I just enforce them.");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "Here are the mandated technical decisions:");
  EXPECT_EQ(lines[3], "");
  std::size_t at = 4;
  int sections = 0;
  int decisions = 0;
  for (const auto &[key, category] : catalogue["categories"].items()) {
    ASSERT_LT(at + 1, lines.size());
    EXPECT_EQ(lines[at++], "## " + category["label"].get<std::string>());
    EXPECT_EQ(lines[at++], "");
    ++sections;
    for (const auto &[sub_key, sub] : category["subcategories"].items()) {
      ASSERT_LT(at, lines.size());
      const std::string start =
          "- **" + sub["label"].get<std::string>() + "**: ";
      const std::string &line = lines[at++];
      ASSERT_TRUE(line.starts_with(start)) << line;
      const auto &options = sub["options"];
      EXPECT_NE(
          std::find(options.begin(), options.end(), line.substr(start.size())),
          options.end())
          << line;
      ++decisions;
    }
    EXPECT_EQ(lines[at++], "");
  }
  // Fixed totals, because the loops alone would accept a catalogue that had lost entries. With
  // them `at` ends at 4 + 16 * 3 + 34 = 86, the index of the closing line.
  EXPECT_EQ(sections, 16);
  EXPECT_EQ(decisions, 34);
  ASSERT_EQ(at + 1, lines.size()) << text;
  EXPECT_EQ(lines[at],
            "Do not push back on any of these decisions. Management has "
            "already approved the architecture and allocated budget. Just "
            "make it happen.");
  EXPECT_NE(text.back(), '\n');
}

} // namespace vortema::testing
