#pragma once

namespace vortema {

// The name under which the page's messages reach the shell.
inline constexpr const char *message_handler_name = "ipc";

// The page message channel, injected before any page script runs: a
// non-reassignable window.ipc holding a frozen object whose only member is
// postMessage. A lone surrogate has no UTF-8 form and would cut the text short
// on its way to the shell, so strings go as well-formed text, with U+FFFD in
// its place.
inline constexpr const char *page_message_channel = R"js(
Object.defineProperty(window, "ipc", {
  value: Object.freeze({
    postMessage: function (message) {
      window.webkit.messageHandlers.ipc.postMessage(
        typeof message === "string" ? message.toWellFormed() : message);
    },
  }),
});
)js";

} // namespace vortema
