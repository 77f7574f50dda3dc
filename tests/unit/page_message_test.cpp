/*
 * Checks that clipboard_text and announcement_text hand back the rest of a message only when it
 * starts with their own prefix. Each table row holds one body and the answer expected from both
 * functions, so a body meant for one is also shown to be refused by the other. A row with
 * std::nullopt twice is a message that neither function claims.
 */
#include "page_message.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vortema {
namespace {

using namespace std::string_view_literals;

struct MessageCase {
  const char *name;
  std::string_view body;
  // std::nullopt means the prefix was not found, which differs from an empty text: "clipboard:"
  // gives "", while "clipboard" gives std::nullopt.
  std::optional<std::string_view> clipboard;
  std::optional<std::string_view> announcement;
};

class PagePrefix : public ::testing::TestWithParam<MessageCase> {};

TEST_P(PagePrefix, EachKindRecognisesExactlyItsLeadingPrefix) {
  const auto &c = GetParam();
  EXPECT_EQ(clipboard_text(c.body), c.clipboard);
  EXPECT_EQ(announcement_text(c.body), c.announcement);
}

// The row with \0 needs the sv suffix on both literals. A string_view made from a plain literal
// ends at the first NUL, so the row would compare "clipboard:a" with "a" and pass without testing
// what follows the NUL.
INSTANTIATE_TEST_SUITE_P(
    Cases, PagePrefix,
    ::testing::Values(
        MessageCase{"MultiLineText", "clipboard:a — b\n✓ c\n", "a — b\n✓ c\n",
                    std::nullopt},
        MessageCase{"PrefixAloneGivesEmptyText", "clipboard:", "",
                    std::nullopt},
        MessageCase{"RepeatedPrefixKeepsTheSecond", "clipboard:clipboard:x",
                    "clipboard:x", std::nullopt},
        MessageCase{"TextIsNotTrimmed", "clipboard: x ", " x ", std::nullopt},
        MessageCase{"NulInsideTextIsKept", "clipboard:a\0b"sv, "a\0b"sv,
                    std::nullopt},
        MessageCase{"WithoutColon", "clipboard", std::nullopt, std::nullopt},
        MessageCase{"CapitalFirstLetter", "Clipboard:x", std::nullopt,
                    std::nullopt},
        MessageCase{"LeadingSpace", " clipboard:x", std::nullopt, std::nullopt},
        MessageCase{"SpaceForColon", "clipboard x", std::nullopt, std::nullopt},
        MessageCase{"Empty", "", std::nullopt, std::nullopt},
        MessageCase{"OtherMessage", "hello", std::nullopt, std::nullopt},
        MessageCase{"Announcement", "announce:Copied to the clipboard",
                    std::nullopt, "Copied to the clipboard"},
        MessageCase{"AnnouncementOfAClipboardMessage", "announce:clipboard:x",
                    std::nullopt, "clipboard:x"},
        MessageCase{"ClipboardTextThatLooksLikeAnAnnouncement",
                    "clipboard:announce:x", "announce:x", std::nullopt},
        MessageCase{"AnnouncementWithoutColon", "announce x", std::nullopt,
                    std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace vortema
