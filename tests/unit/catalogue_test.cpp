// Checks the catalogue document exactly as it is compiled into the program:
// its layout byte for byte, its structure and member order, the rules on keys,
// labels and option texts, and the counts the page derives from it.

#include "assets.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <map>
#include <optional>
#include <ostream>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kCategoryCount = 16;
constexpr std::size_t kSubcategoryCount = 34;
constexpr std::size_t kOptionCount = 3049;
// Follows from the counts above, as the pretty print gives each option a line of its own, each
// subcategory and category five more and the outer object four: 3049 + 5 * 34 + 5 * 16 + 4 = 3303.
// One more option therefore changes this count, the option count and its category's row in the
// totals table.
constexpr std::size_t kLineCount = 3303;
constexpr char32_t kPi = U'\u03C0';

std::string_view document_text() {
  return vortema::assets::catalogue_document();
}

// Parsed once; a text that does not parse yields a discarded value, which the
// structure test reports.
const Json &document() {
  static const Json parsed = Json::parse(document_text(), nullptr, false);
  return parsed;
}

// The node points into the static document, so it stays valid for the whole run.
struct Subcategory {
  std::string category_key;
  std::string key;
  const Json *node;
};

// Every subcategory in stored order, with the key of its category.
std::vector<Subcategory> subcategories() {
  // at() throws when a member is absent, so a document of the wrong shape fails the calling test
  // with an exception instead of giving a short list.
  std::vector<Subcategory> result;
  for (const auto &[category_key, category] :
       document().at("categories").items()) {
    for (const auto &[key, subcategory] :
         category.at("subcategories").items()) {
      // The loop variable refers to the element inside the document and is no copy, which is why
      // its address can be kept.
      result.push_back({category_key, key, &subcategory});
    }
  }
  return result;
}

// The ordered JSON type keeps members as they are stored, so comparing this list with an expected
// one checks the names, their number and their order at once.
std::vector<std::string> member_names(const Json &object) {
  std::vector<std::string> names;
  for (const auto &[name, value] : object.items()) {
    names.push_back(name);
  }
  return names;
}

// Decodes UTF-8 into code points; nullopt for a malformed sequence.
std::optional<std::u32string> decode_utf8(std::string_view text) {
  std::u32string result;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t code = 0;
    // The high bits of the lead byte give the length of the sequence, and the bits below them are
    // the first part of the code point. A continuation byte in the lead position matches no branch
    // and is malformed.
    if (lead < 0x80) {
      length = 1;
      code = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      code = lead & 0x07;
    } else {
      return std::nullopt;
    }
    // Checked before the continuation bytes are read, so a sequence cut off by the end of the
    // text, as in "Broken \xCF", is never read past the end.
    if (i + length > text.size()) {
      return std::nullopt;
    }
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) {
        return std::nullopt;
      }
      // Each continuation byte adds six bits. For the bytes CF 80 the lead leaves 0x0F, and 0x0F
      // << 6 | 0x00 gives 0x3C0, which is pi.
      code = (code << 6) | (next & 0x3F);
    }
    result.push_back(code);
    i += length;
  }
  return result;
}

// Lower-case words joined by single underscores, 7 to 24 characters in all: "loggin" is one too
// short and "state_management_backends" one too long.
bool is_valid_key(const std::string &key) {
  static const std::regex pattern("^[a-z]+(_[a-z]+)*$");
  return key.size() >= 7 && key.size() <= 24 && std::regex_match(key, pattern);
}

// Takes 8 to 34 characters, so "IaC Tool" just fits. The size counts bytes, which equals
// characters here because the letters and signs allowed below are all ASCII.
bool is_valid_label(const std::string &label) {
  if (label.size() < 8 || label.size() > 34) {
    return false;
  }
  return std::all_of(label.begin(), label.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' ||
           c == '&' || c == '/' || c == '-';
  });
}

// Pi is the one character beyond ASCII that passes; it is tested first because the range check
// after it would reject it. The range leaves out control characters, and the search then drops the
// listed punctuation.
bool is_allowed_option_char(char32_t c) {
  if (c == kPi) {
    return true;
  }
  if (c < 0x20 || c > 0x7E) {
    return false;
  }
  return std::u32string_view(U"\"\\`;^~{}").find(c) ==
         std::u32string_view::npos;
}

// The limit of 57 counts code points, not bytes, so a pi takes one place although it is stored as
// two bytes.
bool is_valid_option(const std::string &option) {
  const auto chars = decode_utf8(option);
  // Malformed and empty texts must leave here, since front() and back() below need at least one
  // character.
  if (!chars || chars->empty() || chars->size() > 57) {
    return false;
  }
  if (chars->front() == U' ' || chars->back() == U' ' ||
      chars->find(U"  ") != std::u32string::npos) {
    return false;
  }
  return std::all_of(chars->begin(), chars->end(), is_allowed_option_char);
}

// Changes only A to Z, whatever the locale, and keeps the length; the bytes of a pi pass through
// as they are.
std::string ascii_lower(std::string_view text) {
  std::string result(text);
  for (char &c : result) {
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return result;
}

// --- The rules themselves, on sample texts ---------------------------------

struct RuleCase {
  // A plain function pointer lets one table hold samples for all three rules.
  bool (*rule)(const std::string &);
  std::string input;
  bool accepted;
};

// The samples sit on both sides of the limits where they can: an option of 57 characters passes
// and one of 58 fails. A rule that is loosened or tightened needs its samples changed with it.
TEST(CatalogueRules, AcceptAndRejectSampleTexts) {
  const std::vector<RuleCase> cases = {
      {is_valid_key, "logging", true},
      {is_valid_key, "state_management_backend", true},
      {is_valid_key, "loggin", false},
      {is_valid_key, "state_management_backends", false},
      {is_valid_key, "Logging", false},
      {is_valid_key, "_logging", false},
      {is_valid_key, "logging_", false},
      {is_valid_key, "log__ging", false},
      {is_valid_key, "logging2", false},
      {is_valid_label, "IaC Tool", true},
      {is_valid_label, "Container / Orchestration Strategy", true},
      {is_valid_label, "Language & Runtime", true},
      {is_valid_label, "Short", false},
      {is_valid_label, "Container / Orchestration Strategies", false},
      {is_valid_label, "Tier 2 Choices", false},
      {is_valid_label, "Choice (one)", false},
      {is_valid_option, "C", true},
      {is_valid_option, "\xCF\x80-calculus based", true},
      {is_valid_option, "Result type (Result<T, E>)", true},
      {is_valid_option, "Cap'n Proto", true},
      {is_valid_option, std::string(57, 'x'), true},
      {is_valid_option, std::string(58, 'x'), false},
      {is_valid_option, "", false},
      {is_valid_option, " Leading", false},
      {is_valid_option, "Trailing ", false},
      {is_valid_option, "Double  space", false},
      {is_valid_option, "Semi;colon", false},
      {is_valid_option, "Quote \"x\"", false},
      {is_valid_option, "Back\\slash", false},
      {is_valid_option, "Back`quote", false},
      {is_valid_option, "Caret^", false},
      {is_valid_option, "Tilde~", false},
      {is_valid_option, "Brace {x}", false},
      {is_valid_option, "Tab\there", false},
      {is_valid_option, "Caf\xC3\xA9", false},
      {is_valid_option, "Broken \xCF", false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(c.rule(c.input), c.accepted) << '"' << c.input << '"';
  }
}

// --- Stored layout -----------------------------------------------------------

TEST(CatalogueLayout, ContainsNoForbiddenSequence) {
  // Lower case lets "</script" match in any spelling, such as "</SCRIPT". The other sequences hold
  // no letters, so they are unaffected.
  const std::string lowered = ascii_lower(document_text());
  const std::vector<std::string_view> forbidden = {
      "</script", "<!--", "\\", "\xEF\xBB\xBF", "\r", "\t"};
  for (const auto sequence : forbidden) {
    // The message gives the length because a byte order mark, carriage return or tab would not be
    // visible in it.
    EXPECT_EQ(lowered.find(sequence), std::string::npos)
        << "forbidden sequence of " << sequence.size() << " byte(s)";
  }
}

TEST(CatalogueLayout, LinesEndInSingleLfWithoutTrailingSpaces) {
  const std::string_view text = document_text();
  // Must stop the test, since size() - 2 would wrap around for a shorter text.
  ASSERT_GE(text.size(), 2U);
  EXPECT_EQ(text.substr(text.size() - 2), "}\n");
  EXPECT_EQ(
      static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')),
      kLineCount);

  std::size_t line_number = 1;
  std::size_t start = 0;
  // Each step moves the start past the newline before searching again. What follows the last
  // newline is not visited, so the closing "}\n" does not count as an extra empty line.
  for (std::size_t end = text.find('\n'); end != std::string_view::npos;
       start = end + 1, end = text.find('\n', start), ++line_number) {
    const std::string_view line = text.substr(start, end - start);
    EXPECT_FALSE(line.empty()) << "empty line " << line_number;
    EXPECT_FALSE(!line.empty() && line.back() == ' ')
        << "trailing space on line " << line_number;
  }
}

// Comparing bytes also exposes what parsing hides: of two equal keys in one object the parser
// keeps a single member, so the printed text would come out shorter than the stored one.
TEST(CatalogueLayout, ReserialisesToTheSameBytes) {
  ASSERT_FALSE(document().is_discarded());
  // dump() writes UTF-8 as is, so the pi stays two raw bytes.
  EXPECT_TRUE(document().dump(2) + "\n" == document_text())
      << "the stored text differs from its two-space pretty print";
}

// --- Structure ---------------------------------------------------------------

TEST(CatalogueStructure, HasOnlyTheExpectedMembersInStoredOrder) {
  const Json &doc = document();
  ASSERT_FALSE(doc.is_discarded()) << "the catalogue is not valid JSON";
  ASSERT_TRUE(doc.is_object());
  // Each ASSERT on member names has to come before the lookups that rely on it, because operator[]
  // on a const object requires the key to exist.
  ASSERT_EQ(member_names(doc), std::vector<std::string>{"categories"});
  ASSERT_TRUE(doc["categories"].is_object());

  const std::vector<std::string> category_members = {"label", "subcategories"};
  const std::vector<std::string> subcategory_members = {"label", "options"};
  for (const auto &[key, category] : doc["categories"].items()) {
    ASSERT_TRUE(category.is_object()) << key;
    ASSERT_EQ(member_names(category), category_members) << key;
    EXPECT_TRUE(category["label"].is_string()) << key;
    const Json &subs = category["subcategories"];
    ASSERT_TRUE(subs.is_object()) << key;
    EXPECT_GE(subs.size(), 1U) << key;
    EXPECT_LE(subs.size(), 4U) << key;
    for (const auto &[sub_key, sub] : subs.items()) {
      ASSERT_TRUE(sub.is_object()) << sub_key;
      ASSERT_EQ(member_names(sub), subcategory_members) << sub_key;
      EXPECT_TRUE(sub["label"].is_string()) << sub_key;
      const Json &options = sub["options"];
      ASSERT_TRUE(options.is_array()) << sub_key;
      EXPECT_GE(options.size(), 11U) << sub_key;
      EXPECT_LE(options.size(), 299U) << sub_key;
      for (const auto &option : options) {
        EXPECT_TRUE(option.is_string()) << sub_key << ": " << option.dump();
      }
    }
  }
}

// Category and subcategory keys share one namespace: a subcategory may not reuse the key of a
// category, even of another one.
TEST(CatalogueStructure, KeysFollowThePatternAndAreUniqueAcrossTheDocument) {
  std::vector<std::string> keys;
  for (const auto &[key, category] : document().at("categories").items()) {
    keys.push_back(key);
  }
  for (const auto &sub : subcategories()) {
    keys.push_back(sub.key);
  }
  EXPECT_EQ(keys.size(), kCategoryCount + kSubcategoryCount);

  std::set<std::string> seen;
  for (const auto &key : keys) {
    EXPECT_TRUE(is_valid_key(key)) << key;
    // insert() reports false in its second part when the key is already in the set.
    EXPECT_TRUE(seen.insert(key).second) << "key used twice: " << key;
  }
}

// The two levels have separate sets, so a category and a subcategory may carry the same label,
// while two subcategories may not, even under different categories.
TEST(CatalogueStructure, LabelsFollowTheRulesAndAreUniquePerLevel) {
  std::set<std::string> category_labels;
  for (const auto &[key, category] : document().at("categories").items()) {
    const auto label = category.at("label").get<std::string>();
    EXPECT_TRUE(is_valid_label(label)) << key << ": " << label;
    EXPECT_TRUE(category_labels.insert(label).second)
        << "category label used twice: " << label;
  }
  std::set<std::string> subcategory_labels;
  for (const auto &sub : subcategories()) {
    const auto label = sub.node->at("label").get<std::string>();
    EXPECT_TRUE(is_valid_label(label)) << sub.key << ": " << label;
    EXPECT_TRUE(subcategory_labels.insert(label).second)
        << "subcategory label used twice: " << label;
  }
}

// --- Options -----------------------------------------------------------------

TEST(CatalogueOptions, EveryOptionFollowsTheTextRules) {
  for (const auto &sub : subcategories()) {
    const Json &options = sub.node->at("options");
    // The message adds one to the index, so its numbers agree with the positions in the repeat
    // test below.
    for (std::size_t i = 0; i < options.size(); ++i) {
      const auto text = options[i].get<std::string>();
      EXPECT_TRUE(is_valid_option(text))
          << sub.key << " #" << i + 1 << ": \"" << text << '"';
    }
  }
}

// Gathers the positions of each text per list and keeps those with more than one. The result must
// equal the single known repeat, so the test fails for a new repeat and also when "Unison" is
// removed from place 45 or 202 or shifted by an insertion before it.
TEST(CatalogueOptions, OptionsAreDistinctWithinEachListButForOneRepeat) {
  // subcategory key -> option text -> positions, counting from 1
  std::map<std::string, std::map<std::string, std::vector<std::size_t>>>
      repeats;
  for (const auto &sub : subcategories()) {
    std::map<std::string, std::vector<std::size_t>> positions;
    const Json &options = sub.node->at("options");
    for (std::size_t i = 0; i < options.size(); ++i) {
      // Walking the list in order leaves the positions ascending, as the expected pair is written.
      positions[options[i].get<std::string>()].push_back(i + 1);
    }
    for (const auto &[text, where] : positions) {
      if (where.size() > 1) {
        repeats[sub.key][text] = where;
      }
    }
  }
  const decltype(repeats) expected = {
      {"programming_language", {{"Unison", {45, 202}}}}};
  EXPECT_EQ(repeats, expected);
}

// --- Counts ------------------------------------------------------------------

TEST(CatalogueCounts, TotalsMatchTheHeader) {
  std::size_t options = 0;
  for (const auto &sub : subcategories()) {
    options += sub.node->at("options").size();
  }
  EXPECT_EQ(document().at("categories").size(), kCategoryCount);
  EXPECT_EQ(subcategories().size(), kSubcategoryCount);
  EXPECT_EQ(options, kOptionCount);
}

struct CategoryTotals {
  std::string key;
  std::size_t subcategories;
  std::size_t options;

  // Lets EXPECT_EQ compare whole vectors of rows, member by member.
  bool operator==(const CategoryTotals &) const = default;
};

// GoogleTest finds this function through the namespace of its argument, so it must stay beside the
// type. Without it a failed comparison would show the rows as raw bytes.
void PrintTo(const CategoryTotals &row, std::ostream *out) {
  *out << '{' << row.key << ", " << row.subcategories << ", " << row.options
       << '}';
}

// The rows are compared in stored order, so moving a category fails the test as well. The columns
// add up to the totals above, 34 subcategories and 3049 options; a change to one row has to be
// carried into those constants.
TEST(CatalogueCounts, EachCategoryHasItsSubcategoryAndOptionTotals) {
  // clang-format off
  const std::vector<CategoryTotals> expected = {
      {"language_and_runtime", 4, 599},
      {"architecture_pattern", 1, 161},
      {"data_storage", 2, 254},
      {"api_style", 2, 153},
      {"frontend_strategy", 4, 323},
      {"deployment_model", 3, 251},
      {"auth_strategy", 2, 182},
      {"state_management_backend", 1, 70},
      {"build_and_repo", 4, 212},
      {"observability", 3, 157},
      {"testing_philosophy", 2, 214},
      {"documentation", 1, 75},
      {"error_handling", 1, 58},
      {"security", 1, 124},
      {"communication_patterns", 2, 127},
      {"infrastructure_as_code", 1, 89},
  };
  // clang-format on
  std::vector<CategoryTotals> actual;
  for (const auto &[key, category] : document().at("categories").items()) {
    // Both counters start at zero and grow with each subcategory, whose options are added to the
    // same row.
    CategoryTotals row{key, 0, 0};
    for (const auto &[sub_key, sub] : category.at("subcategories").items()) {
      ++row.subcategories;
      row.options += sub.at("options").size();
    }
    actual.push_back(row);
  }
  EXPECT_EQ(actual, expected);
}

} // namespace
