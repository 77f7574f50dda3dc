#pragma once

#include <chrono>
#include <climits>

namespace vortema {

// The desktop's caret settings, as GTK's own text fields read them
// (gtk-cursor-blink, gtk-cursor-blink-time, gtk-cursor-blink-timeout).
struct CaretBlinkSettings {
  bool blink = true;
  int blink_time_ms = 1200;
  int blink_timeout_s = 10;
};

// The blink time the web view is given while its caret rests, the longest
// GTK takes: WebKit waits half of it, about 12 days, before the caret's
// first blink, so the caret stays shown and nothing runs for it.
inline constexpr int resting_blink_time_ms = INT_MAX;

// The longest wait handed to one main-loop timer; a longer one is waited out
// in several.
inline constexpr std::chrono::milliseconds longest_timer{INT_MAX};

// How long after `since_input` has passed since the last input the caret
// comes to rest: zero when it rests now, which it does at once when the
// desktop has blinking off. Never more than `longest_timer`.
std::chrono::milliseconds time_to_rest(const CaretBlinkSettings &settings,
                                       std::chrono::milliseconds since_input);

} // namespace vortema
