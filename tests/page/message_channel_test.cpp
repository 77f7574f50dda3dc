// window.ipc, the page's one way to the shell.
#include "page_scripts.h"
#include "page_view.h"

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

namespace vortema::testing {
namespace {

TEST(MessageChannel, ExistsBeforeThePageScriptRunsInTheTopFrameOnly) {
  // The inline script records the type while the document is still being parsed, so "object" shows
  // that the channel was there first, whatever is installed afterwards.
  PageView page("<!DOCTYPE html><html><body><script>"
                "window.seenAtStart = typeof window.ipc;"
                "</script></body></html>");
  page.install(page_scripts::message_channel());
  EXPECT_EQ(page.eval("return window.seenAtStart;"), "object");
  // The view refuses every load but its own page's, a frame's too; here a
  // frame must load for the channel to have a chance to appear in it.
  const guint decide_policy =
      g_signal_lookup("decide-policy", WEBKIT_TYPE_WEB_VIEW);
  int blocked = 0;
  // Matching only unblocked handlers is what ends the loop: a handler just blocked is no longer
  // found, so with two of them the third search returns 0. Without that flag the same one would be
  // found forever.
  while (const gulong handler = g_signal_handler_find(
             page.view(),
             static_cast<GSignalMatchType>(G_SIGNAL_MATCH_ID |
                                           G_SIGNAL_MATCH_UNBLOCKED),
             decide_policy, 0, nullptr, nullptr, nullptr)) {
    g_signal_handler_block(page.view(), handler);
    ++blocked;
  }
  ASSERT_GT(blocked, 0);
  // The "inner" content proves that the frame did load; otherwise a missing channel would mean
  // nothing.
  EXPECT_EQ(page.call("channelInLoadedFrame", "<p>inner</p>"),
            nlohmann::ordered_json::parse(
                R"({"content": "inner", "channel": "undefined"})"));
}

TEST(MessageChannel, IsAFrozenObjectWithOnlyPostMessageThatCannotBeReplaced) {
  PageView page;
  page.install(page_scripts::message_channel());
  // An ordered_json object compares its keys in order too, so the script has to return them in the
  // order written here.
  EXPECT_EQ(page.call("tryToReplaceTheChannel"),
            nlohmann::ordered_json::parse(R"({"same": true, "redefined": false,
              "frozen": true, "members": ["postMessage"],
              "postMessage": "function"})"));
}

TEST(MessageChannel, DeliversEachPostedValueAsTextInOrder) {
  PageView page;
  page.install(page_scripts::message_channel());
  // Messages posted before this point are skipped by count, so only those from postEach are
  // compared.
  const auto before = page.messages().size();
  page.call("postEach",
            nlohmann::ordered_json::array({"clipboard:a — ✓", 42, ""}));
  page.spin(std::chrono::milliseconds(100));
  const std::vector<std::string> delivered(
      page.messages().begin() + static_cast<std::ptrdiff_t>(before),
      page.messages().end());
  // The number arrives as its text, "42", and the empty string still counts as a message of its
  // own.
  EXPECT_EQ(delivered, (std::vector<std::string>{"clipboard:a — ✓", "42", ""}));
}

} // namespace
} // namespace vortema::testing
