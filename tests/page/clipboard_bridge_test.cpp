// Messages posted through window.ipc.postMessage in the real web view, handled
// by the clipboard bridge, read back from the X clipboard by another process.
#include "clipboard_bridge.h"
#include "command.h"
#include "page_scripts.h"
#include "page_view.h"
#include "x_clipboard.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vortema::testing {
namespace {

using namespace std::string_literals;

// Drives the clipboard bridge end to end: the page posts messages, the bridge handles each body,
// and the tests compare what the X clipboard then holds. The fixture wires page to bridge before
// any test body runs, and tests post first and read afterwards. Parameterised cases cover which
// bodies count as clipboard messages; the separate tests cover message order and a large text.
class ClipboardBridgeInPage : public ::testing::Test {
protected:
  ClipboardBridgeInPage() : bridge_(GTK_WINDOW(page_.window())) {
    page_.forward_messages_to(
        [this](std::string_view body) { bridge_.handle_page_message(body); });
    page_.install(page_scripts::message_channel());
  }

  // Posts each text in turn as a page message and lets the main loop handle
  // them.
  void post(const std::vector<std::string> &texts) {
    page_.call("postEach", texts);
    page_.spin(std::chrono::milliseconds(50));
  }

  // Must stay declared before bridge_: members are initialised in declaration order, and bridge_
  // is built from this page's window.
  PageView page_;
  ClipboardBridge bridge_;
};

struct BodyCase {
  const char *name;
  // A std::string rather than a C string, so that a body can hold a NUL: with the s suffix
  // "clipboard:ab\0cd" keeps all 15 bytes instead of stopping after 12.
  std::string posted;
  std::string clipboard;
};

class ClipboardBodies : public ClipboardBridgeInPage,
                        public ::testing::WithParamInterface<BodyCase> {};

TEST_P(ClipboardBodies, ReplaceOrKeepThePreviousContents) {
  const auto &c = GetParam();
  // Known contents first, so that an ignored message, which leaves "previous", differs from one
  // that empties the clipboard.
  post({"clipboard:previous"});
  ASSERT_EQ(x_clipboard_text(), "previous");
  post({c.posted});
  EXPECT_EQ(x_clipboard_text(), c.clipboard);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClipboardBodies,
    ::testing::Values(
        BodyCase{"MultiLinePromptArrivesByteForByte",
                 "clipboard:## Language & Runtime\n\n- **A**: b — c ✓\n",
                 "## Language & Runtime\n\n- **A**: b — c ✓\n"},
        BodyCase{"PrefixAloneEmptiesTheClipboard", "clipboard:", ""},
        BodyCase{"RepeatedPrefixKeepsTheSecond", "clipboard:clipboard:x",
                 "clipboard:x"},
        BodyCase{"TextWithNulIsCutBeforeIt", "clipboard:ab\0cd"s, "ab"},
        BodyCase{"PrefixWithoutColonIsIgnored", "clipboard", "previous"},
        BodyCase{"CapitalFirstLetterIsIgnored", "Clipboard:x", "previous"},
        BodyCase{"LeadingSpaceIsIgnored", " clipboard:x", "previous"},
        BodyCase{"SpaceForColonIsIgnored", "clipboard x", "previous"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ClipboardBridgeInPage, SecondOfTwoMessagesInARowWins) {
  post({"clipboard:first", "clipboard:second"});
  EXPECT_EQ(x_clipboard_text(), "second");
}

TEST_F(ClipboardBridgeInPage, FourMebibyteTextReadsBackByteForByte) {
  // Far above what one X request carries: the transfer is incremental.
  const std::string block = "0123456789 abcdefghijklmnopqrstuvwxyz — ✓ π\n";
  std::string expected;
  // Adds whole blocks only, so the division below is exact: 85599 blocks of 49 bytes make 4194351
  // bytes, just over 4 MiB.
  while (expected.size() < 4 * 1024 * 1024) {
    expected += block;
  }
  page_.call("postRepeated", "clipboard:", block,
             expected.size() / block.size());
  page_.spin(std::chrono::milliseconds(50));
  const std::string copied = x_clipboard_text();
  EXPECT_EQ(copied.size(), expected.size());
  // Compared inside EXPECT_TRUE so that a failure does not print both texts.
  EXPECT_TRUE(copied == expected);
}

} // namespace
} // namespace vortema::testing
