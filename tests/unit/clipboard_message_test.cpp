/*
 * Runs clipboard_text over a table of message bodies and compares the optional text it returns.
 * Bodies that begin with exactly "clipboard:" give what follows it, unchanged; the others give
 * none.
 */
#include "clipboard_message.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vortema {
namespace {

using namespace std::string_view_literals;

struct MessageCase {
  // Becomes part of the test's name, so it must be unique and made of letters and digits.
  const char *name;
  std::string_view body;
  // None differs from an empty text: "clipboard:" alone gives "", while "clipboard" gives none.
  std::optional<std::string_view> text;
};

class ClipboardPrefix : public ::testing::TestWithParam<MessageCase> {};

TEST_P(ClipboardPrefix, RecognisesExactlyTheLeadingPrefix) {
  const auto &c = GetParam();
  EXPECT_EQ(clipboard_text(c.body), c.text);
}

// The case with a NUL needs the sv suffix, as a view made from a plain literal would end at the
// NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClipboardPrefix,
    ::testing::Values(
        MessageCase{"MultiLineText", "clipboard:a — b\n✓ c\n", "a — b\n✓ c\n"},
        MessageCase{"PrefixAloneGivesEmptyText", "clipboard:", ""},
        MessageCase{"RepeatedPrefixKeepsTheSecond", "clipboard:clipboard:x",
                    "clipboard:x"},
        MessageCase{"TextIsNotTrimmed", "clipboard: x ", " x "},
        MessageCase{"NulInsideTextIsKept", "clipboard:a\0b"sv, "a\0b"sv},
        MessageCase{"WithoutColon", "clipboard", std::nullopt},
        MessageCase{"CapitalFirstLetter", "Clipboard:x", std::nullopt},
        MessageCase{"LeadingSpace", " clipboard:x", std::nullopt},
        MessageCase{"SpaceForColon", "clipboard x", std::nullopt},
        MessageCase{"Empty", "", std::nullopt},
        MessageCase{"OtherMessage", "hello", std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace vortema
