// The project name is the page's only outside input: whatever it holds, it
// never runs as markup, shows literally in bold, and reaches the clipboard
// unchanged but for what the message channel cannot carry.
#include "clipboard_bridge.h"
#include "command.h"
#include "page_scripts.h"
#include "page_view.h"
#include "x_clipboard.h"

#include <gtest/gtest.h>

namespace vortema::testing {
namespace {

using json = nlohmann::ordered_json;

struct HostileName {
  const char *name;
  const char *value; // a JavaScript expression
};

class HostileProjectName : public ::testing::TestWithParam<HostileName> {};

TEST_P(HostileProjectName, IsShownLiterallyAndCopiedUnchanged) {
  PageView page;
  ClipboardBridge bridge(GTK_WINDOW(page.window()));
  page.forward_messages_to(
      [&bridge](std::string_view body) { bridge.handle_page_message(body); });

  page.install(page_scripts::hostile_input());
  // The page draws the name and returns both its observations and the text it expects on the
  // clipboard, so the expected value here already allows for what the channel changes.
  const json seen =
      page.eval(std::string("return drawWithName(") + GetParam().value + ");");
  EXPECT_EQ(seen["bold"], true);
  EXPECT_EQ(seen["elementsInDecree"], 1);
  EXPECT_EQ(seen["injected"], 0);
  EXPECT_EQ(seen["ran"], false);
  EXPECT_EQ(seen["inText"], true);

  // Gives the posted text time to pass through the bridge to the X clipboard before it is read
  // back.
  page.spin(std::chrono::milliseconds(50));
  const std::string clipboard = x_clipboard_text();
  // Compared inside EXPECT_TRUE because EXPECT_EQ would print both strings on failure, and one
  // case carries a mebibyte: 8 characters of markup times 131072 is 1048576. The size alone is
  // reported.
  EXPECT_TRUE(clipboard == seen["expectedClipboard"].get<std::string>())
      << "clipboard holds " << clipboard.size() << " bytes";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileProjectName,
    ::testing::Values(
        HostileName{"ScriptElement", "'<script>window.hacked = 1</script>'"},
        HostileName{"ImageWithHandler",
                    "'<img src=x onerror=\"window.hacked = 2\">'"},
        HostileName{"Entities", "'&amp; &lt;b&gt; &#60;script&#62; &nbsp;'"},
        HostileName{"Quotes", "'\"double\" \\'single\\' `back`'"},
        HostileName{"OneMebibyteOfMarkup", "'<b>x</b>'.repeat(131072)"},
        HostileName{"Nul", "'before\\u0000after <b>x</b>'"},
        HostileName{"LoneSurrogates", "'\\ud800 lone \\udfff'"},
        HostileName{"BeyondAscii", "'Zürich\\u00a0→ Ost π 🚀'"},
        HostileName{"C1Controls", "'a\\u0080b\\u0085c\\u0096d\\u009f'"},
        HostileName{"RightToLeftMarks",
                    "'\\u202eevil\\u202c \\u200fmark\\u200f'"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace vortema::testing
