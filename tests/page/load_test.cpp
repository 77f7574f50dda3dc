// Long use: many draws and copies in a row leave the page as it was after
// the first draw, nothing of the replaced prompts alive and the clipboard on
// the last text. How much memory that takes is the benchmarks' business.
#include "clipboard_bridge.h"
#include "command.h"
#include "page_scripts.h"
#include "page_view.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace vortema::testing {
namespace {

// Lets the views made meanwhile ask their engine for a full garbage
// collection (`$vm.gc()`): each view starts a web process of its own, with
// the environment of that moment.
class CollectionOnRequest {
public:
  CollectionOnRequest() { setenv(variable, "1", 1); }
  ~CollectionOnRequest() { unsetenv(variable); }
  CollectionOnRequest(const CollectionOnRequest &) = delete;
  CollectionOnRequest &operator=(const CollectionOnRequest &) = delete;

private:
  static constexpr const char *variable = "JSC_useDollarVM";
};

TEST(Load, TenThousandDrawsAndAThousandCopiesLeaveThePageAsItWas) {
  const CollectionOnRequest collection;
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

  // Nothing keeps a replaced prompt alive: once collected, every one the
  // page watched is gone. A collection may miss one that a stack still
  // seemed to hold, so it is asked for again a few times.
  nlohmann::ordered_json left;
  for (int collection = 0; collection < 20; ++collection) {
    page.spin(std::chrono::milliseconds(100));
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
  EXPECT_TRUE(run_command({"xclip", "-o", "-selection", "clipboard"}).output ==
              last[0].get<std::string>());
  EXPECT_EQ(page.messages().size(), 13002u);
}

} // namespace
} // namespace vortema::testing
