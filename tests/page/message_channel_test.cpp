// window.ipc, the page's one way to the shell.
#include "page_scripts.h"
#include "page_view.h"

#include <gtest/gtest.h>

namespace vortema::testing {
namespace {

TEST(MessageChannel, ExistsBeforeThePageScriptRunsInTheTopFrameOnly) {
  PageView page(
      "<!DOCTYPE html><html><body><script>"
      "window.seenAtStart = typeof window.ipc;"
      "</script><iframe srcdoc='<p>inner</p>'></iframe></body></html>");
  page.install(page_scripts::message_channel());
  page.spin(std::chrono::milliseconds(200));
  EXPECT_EQ(page.eval("return window.seenAtStart;"), "object");
  EXPECT_EQ(page.call("channelInFrame"), "undefined");
}

TEST(MessageChannel, IsAFrozenObjectWithOnlyPostMessageThatCannotBeReplaced) {
  PageView page;
  page.install(page_scripts::message_channel());
  EXPECT_EQ(page.call("tryToReplaceTheChannel"),
            nlohmann::ordered_json::parse(R"({"same": true, "redefined": false,
              "frozen": true, "members": ["postMessage"],
              "postMessage": "function"})"));
}

TEST(MessageChannel, DeliversEachPostedValueAsTextInOrder) {
  PageView page;
  page.install(page_scripts::message_channel());
  const auto before = page.messages().size();
  page.call("postEach",
            nlohmann::ordered_json::array({"clipboard:a — ✓", 42, ""}));
  page.spin(std::chrono::milliseconds(100));
  const std::vector<std::string> delivered(
      page.messages().begin() + static_cast<std::ptrdiff_t>(before),
      page.messages().end());
  EXPECT_EQ(delivered, (std::vector<std::string>{"clipboard:a — ✓", "42", ""}));
}

} // namespace
} // namespace vortema::testing
