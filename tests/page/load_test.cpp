// Long use: many draws and copies in a row leave the page as it was after
// the first draw, nothing of the replaced prompts alive and the clipboard on
// the last text. How much memory that takes is the benchmarks' business.
#include "clipboard_bridge.h"
#include "page_scripts.h"
#include "page_view.h"
#include "x_clipboard.h"

#include <gtest/gtest.h>

namespace vortema::testing {
namespace {

TEST(Load, TenThousandDrawsAndAThousandCopiesLeaveThePageAsItWas) {
  PageView page;
  page.install(page_scripts::load());
  ClipboardBridge bridge(GTK_WINDOW(page.window()));
  page.forward_messages_to(
      [&bridge](std::string_view body) { bridge.handle_page_message(body); });

  const auto nodes_after_first_draw = page.call("drawTimes", 1);
  // In rounds, so that no single script runs for minutes on a busy machine.
  for (int round = 0; round < 10; ++round) {
    page.call("drawTimes", 1000);
  }
  const auto nodes_after_load = page.call("copyTimes", 1000);
  EXPECT_EQ(nodes_after_load, nodes_after_first_draw);

  // Nothing keeps a replaced prompt alive: after full collections, every one
  // the page watched is gone. When the collections come is the engine's
  // choice, so the page makes garbage until they have come, or long enough
  // to be sure they did.
  nlohmann::ordered_json left;
  for (int round = 0; round < 20; ++round) {
    left = page.call("replacedViewsLeft");
    if (left[0] == 0) {
      break;
    }
  }
  EXPECT_EQ(left, nlohmann::ordered_json::array({0, 101}))
      << "[alive, watched] replaced prompt views";

  // Still responsive, and the clipboard holds the last text.
  page.spin(std::chrono::milliseconds(2500)); // every toast removal has run
  const auto last = page.call("drawOnceMore");
  EXPECT_EQ(last[1], true);
  page.spin(std::chrono::milliseconds(50));
  EXPECT_TRUE(x_clipboard_text() == last[0].get<std::string>());
  EXPECT_EQ(page.messages().size(), 11002u);
}

} // namespace
} // namespace vortema::testing
