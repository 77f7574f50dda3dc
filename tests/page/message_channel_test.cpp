// window.ipc, the page's one way to the shell.
#include "page_view.h"

#include <gtest/gtest.h>

namespace vortema::testing {
namespace {

TEST(MessageChannel, ExistsBeforeThePageScriptRunsInTheTopFrameOnly) {
  PageView page(
      "<!DOCTYPE html><html><body><script>"
      "window.seenAtStart = typeof window.ipc;"
      "</script><iframe srcdoc='<p>inner</p>'></iframe></body></html>");
  page.spin(std::chrono::milliseconds(200));
  EXPECT_EQ(page.eval("return window.seenAtStart;"), "object");
  EXPECT_EQ(page.eval("const frame = document.querySelector('iframe');"
                      "return typeof frame.contentWindow.ipc;"),
            "undefined");
}

TEST(MessageChannel, IsAFrozenObjectWithOnlyPostMessageThatCannotBeReplaced) {
  PageView page;
  EXPECT_EQ(page.eval(R"js(
    const original = window.ipc;
    window.ipc = { postMessage() {} };
    let redefined = true;
    try {
      Object.defineProperty(window, 'ipc', { value: {} });
    } catch (e) {
      redefined = false;
    }
    original.postMessage = null;
    original.extra = 1;
    return {
      same: window.ipc === original,
      redefined,
      frozen: Object.isFrozen(window.ipc),
      members: Object.getOwnPropertyNames(window.ipc),
      postMessage: typeof window.ipc.postMessage,
    };
  )js"),
            nlohmann::ordered_json::parse(R"({"same": true, "redefined": false,
              "frozen": true, "members": ["postMessage"],
              "postMessage": "function"})"));
}

TEST(MessageChannel, DeliversEachPostedValueAsTextInOrder) {
  PageView page;
  const auto before = page.messages().size();
  page.eval("window.ipc.postMessage('clipboard:a — ✓');"
            "window.ipc.postMessage(42);"
            "window.ipc.postMessage('');");
  page.spin(std::chrono::milliseconds(100));
  const std::vector<std::string> delivered(
      page.messages().begin() + static_cast<std::ptrdiff_t>(before),
      page.messages().end());
  EXPECT_EQ(delivered, (std::vector<std::string>{"clipboard:a — ✓", "42", ""}));
}

} // namespace
} // namespace vortema::testing
