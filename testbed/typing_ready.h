#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace vortema::testbed {

// Calls `read` until it gives a text other than `from`, or `limit` has
// passed; the last text it gave. An empty read is no change: a read that
// meets the owner replacing its offer, as GTK on Wayland does at each copy,
// can get nothing from the offer withdrawn under it (about one read in
// 2,000 while draws follow each other), and the new text is there next time.
std::string
wait_for_change(const std::function<std::string()> &read,
                const std::string &from,
                std::chrono::milliseconds limit = std::chrono::seconds(20));

// How a test types into the app's focused window and reads the clipboard,
// whatever the display.
struct TypingDriver {
  std::function<void(const std::string &)> type_and_enter;
  std::function<void()> clear_field;
  std::function<std::string()> clipboard;
};

// Waits until typed keys reach the project field of a window that has just
// painted its page, which happens a moment later: draws with a probe name
// until the probe shows in the clipboard, and empties the field after each
// try. The clipboard's text then; nothing if the probe never showed within
// `limit`.
std::optional<std::string> wait_until_typing_reaches_field(
    const TypingDriver &driver,
    std::chrono::milliseconds limit = std::chrono::seconds(40));

} // namespace vortema::testbed
