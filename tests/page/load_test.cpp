// Long use: many draws and copies in a row leave the page as it was after
// the first draw, its memory bounded and the clipboard on the last text.
#include "clipboard_bridge.h"
#include "command.h"
#include "page_view.h"
#include "process_tree.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>

namespace vortema::testing {
namespace {

// The page's web process, measured after garbage collection. The web view
// offers no way to ask for one, so the page makes enough garbage to set off
// full collections.
long web_process_memory_kib(PageView &page) {
  page.eval(R"js(
    for (let round = 0; round < 20; ++round) {
      let garbage = [];
      for (let i = 0; i < 200000; ++i) garbage.push({ i });
      garbage = null;
      await new Promise((r) => setTimeout(r, 10));
    }
  )js");
  page.spin(std::chrono::milliseconds(1000));
  // Every view has its own web process; this page's is the newest.
  const auto processes = descendants_named(getpid(), web_process_name);
  return processes.empty() ? 0
                           : proportional_set_size_kib(*std::max_element(
                                 processes.begin(), processes.end()));
}

TEST(Load, TenThousandDrawsAndAThousandCopiesLeaveThePageAsItWas) {
  PageView page;
  ClipboardBridge bridge(GTK_WINDOW(page.window()));
  page.forward_messages_to(
      [&bridge](std::string_view body) { bridge.handle_page_message(body); });

  const auto nodes_after_first_draw = page.eval(
      "doRandomize(); return document.getElementsByTagName('*').length;");
  // The engine's heaps grow to a working size over the first thousands of
  // draws and then stay there; what matters is that they stop growing.
  for (int round = 0; round < 2; ++round) {
    page.eval("for (let i = 0; i < 1000; ++i) doRandomize();");
  }
  page.spin(std::chrono::milliseconds(2500));
  const long memory_before = web_process_memory_kib(page);
  ASSERT_GT(memory_before, 0);

  // In rounds, so that no single script runs for minutes on a busy machine.
  for (int round = 0; round < 10; ++round) {
    page.eval("for (let i = 0; i < 1000; ++i) doRandomize();");
  }
  page.eval("for (let i = 0; i < 1000; ++i) doCopy();");
  const auto nodes_after_load =
      page.eval("return document.getElementsByTagName('*').length;");
  EXPECT_EQ(nodes_after_load, nodes_after_first_draw);
  page.spin(std::chrono::milliseconds(2500)); // every toast removal has run
  const long memory_after = web_process_memory_kib(page);
  // Generous, yet a draw that kept its prompt text alive would show.
  EXPECT_LT(memory_after, memory_before + 32 * 1024)
      << memory_before << " KiB before, " << memory_after << " KiB after";

  // Still responsive, and the clipboard holds the last text.
  const auto last = page.eval(
      "doRandomize(); return [rawPrompt, "
      "document.getElementById('toast').classList.contains('show')];");
  EXPECT_EQ(last[1], true);
  page.spin(std::chrono::milliseconds(50));
  EXPECT_TRUE(run_command({"xclip", "-o", "-selection", "clipboard"}).output ==
              last[0].get<std::string>());
  EXPECT_EQ(page.messages().size(), 13002u);
}

} // namespace
} // namespace vortema::testing
