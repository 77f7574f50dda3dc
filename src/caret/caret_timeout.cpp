/*
 * Works out one timer's wait from the blink settings and the time since input.
 */
#include "caret_timeout.h"

#include <algorithm>

namespace vortema {

std::chrono::milliseconds time_to_rest(const CaretBlinkSettings &settings,
                                       std::chrono::milliseconds since_input) {
  using std::chrono::milliseconds;
  if (!settings.blink || settings.blink_timeout_s <= 0) {
    return milliseconds(0);
  }
  const milliseconds blinking = std::chrono::seconds(settings.blink_timeout_s);
  // With a 10 s timeout, 4 s since input gives 6000 ms; 12 s gives -2000, raised to 0.
  return std::clamp(blinking - since_input, milliseconds(0), longest_timer);
}

} // namespace vortema
