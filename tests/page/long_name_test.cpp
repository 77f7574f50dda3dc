// A project name of any length wraps inside the opening box: the prompt
// panel never scrolls sideways, and the text keeps the name as it was typed.
#include "app_identity.h"
#include "page_scripts.h"
#include "page_view.h"

#include <gtest/gtest.h>

namespace vortema::testing {
namespace {

using json = nlohmann::ordered_json;

// One case. `value` is evaluated anew for each window size, and `name` ends the test's name, so it
// must be unique within the suite.
struct LongName {
  const char *name;
  const char *value; // a JavaScript expression
};

class LongProjectName : public ::testing::TestWithParam<LongName> {};

TEST_P(LongProjectName, WrapsInsideTheOpeningBoxAtEveryWindowSize) {
  PageView page;
  page.install(page_scripts::long_name());
  // Both sizes run on the same page, so the second draw replaces the first in a window that has
  // just been resized. The trace adds the size, which the test's name lacks, to a failure.
  for (const auto &[width, height] : {std::pair{window_width, window_height},
                                      {window_min_width, window_min_height}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    page.resize(width, height);
    const json seen = page.eval(std::string("return drawWithLongName(") +
                                GetParam().value + ");");
    EXPECT_EQ(seen["panelScrollsSideways"], false);
    EXPECT_EQ(seen["pageScrollsSideways"], false);
    // Guards the other checks: a name that fitted on one line would stay inside the box without
    // showing that wrapping works.
    EXPECT_GT(seen["nameLines"].get<int>(), 1) << "the name did not wrap";
    EXPECT_EQ(seen["nameOutsideBox"], false);
    EXPECT_EQ(seen["inText"], true);
    // Must stop the test here, since back() on an empty list is undefined. The last message is the
    // one compared because the draw at the first size has left its own before it.
    ASSERT_FALSE(page.messages().empty());
    EXPECT_EQ(page.messages().back(),
              "clipboard:" + seen["posted"].get<std::string>());
  }
}

// No name holds a space, so none offers the usual place to break. The first is 8 letters times 25,
// or 200 characters, and the shortest of the others is as long.
INSTANTIATE_TEST_SUITE_P(
    Cases, LongProjectName,
    ::testing::Values(
        LongName{"UnbrokenLatin", "'Checkout'.repeat(25)"},
        LongName{"UnbrokenRightToLeft",
                 "'\\u05e9\\u05dc\\u05d5\\u05dd'.repeat(50)"},
        LongName{"UnbrokenArabic",
                 "'\\u0645\\u0631\\u062d\\u0628\\u0627'.repeat(40)"},
        LongName{"AddressLike",
                 "'https://git.example.com/' + 'platform/'.repeat(20) + "
                 "'checkout-service.git'"},
        LongName{"ManyHyphens", "'-'.repeat(200)"},
        LongName{"HyphenatedWords", "'check-out'.repeat(30)"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace vortema::testing
