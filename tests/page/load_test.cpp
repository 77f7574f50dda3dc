// Long use: many draws and copies in a row leave the page as it was after
// the first draw, its memory bounded and the clipboard on the last text.
#include "clipboard_bridge.h"
#include "command.h"
#include "page_scripts.h"
#include "page_view.h"
#include "process_tree.h"
#include "process_usage.h"
#include "x_clipboard.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

namespace vortema::testing {
namespace {

// The page's web process, measured after garbage collection. The web view
// offers no way to ask for one, so the page makes enough garbage to set off
// full collections.
long web_process_memory_kib(PageView &page) {
  page.call("makeGarbage");
  page.spin(std::chrono::milliseconds(1000));
  // Every view has its own web process; this page's is the newest.
  const auto processes =
      testbed::descendants_named(getpid(), testbed::web_process_name);
  return processes.empty()
             ? 0
             : testbed::pss_kib(
                   {*std::max_element(processes.begin(), processes.end())});
}

TEST(Load, TenThousandDrawsAndAThousandCopiesLeaveThePageAsItWas) {
  PageView page;
  page.install(page_scripts::load());
  ClipboardBridge bridge(GTK_WINDOW(page.window()));
  page.forward_messages_to(
      [&bridge](std::string_view body) { bridge.handle_page_message(body); });

  const auto nodes_after_first_draw = page.call("drawTimes", 1);
  // The engine's heaps grow to a working size over the first thousands of
  // draws and then stay there; what matters is that they stop growing.
  for (int round = 0; round < 2; ++round) {
    page.call("drawTimes", 1000);
  }
  page.spin(std::chrono::milliseconds(2500));
  const long memory_before = web_process_memory_kib(page);
  ASSERT_GT(memory_before, 0);

  // In rounds, so that no single script runs for minutes on a busy machine.
  for (int round = 0; round < 10; ++round) {
    page.call("drawTimes", 1000);
  }
  const auto nodes_after_load = page.call("copyTimes", 1000);
  EXPECT_EQ(nodes_after_load, nodes_after_first_draw);
  page.spin(std::chrono::milliseconds(2500)); // every toast removal has run
  const long memory_after = web_process_memory_kib(page);
  // Generous, yet a draw that kept its prompt text alive would show.
  EXPECT_LT(memory_after, memory_before + 32 * 1024)
      << memory_before << " KiB before, " << memory_after << " KiB after";

  // Still responsive, and the clipboard holds the last text.
  const auto last = page.call("drawOnceMore");
  EXPECT_EQ(last[1], true);
  page.spin(std::chrono::milliseconds(50));
  EXPECT_TRUE(x_clipboard_text() == last[0].get<std::string>());
  EXPECT_EQ(page.messages().size(), 13002u);
}

} // namespace
} // namespace vortema::testing
