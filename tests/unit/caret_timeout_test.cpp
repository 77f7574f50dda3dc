/*
 * Checks time_to_rest, the time the caret still has to blink, against a table of settings and
 * times since the last input. The expected value is the timeout less the elapsed time, floored at
 * zero: with 10 s, 2500 ms after input leaves 7500 ms and 60000 ms leaves nothing. With blinking
 * off it is zero at once.
 */
#include "caret_timeout.h"

#include <gtest/gtest.h>

namespace vortema {
namespace {

using std::chrono::milliseconds;

TEST(CaretTimeout, BlinksForTheTimeoutAfterInputAndRestsAtOnceWithBlinkingOff) {
  struct Case {
    CaretBlinkSettings settings;
    milliseconds since_input, expected;
  };
  const Case cases[] = {
      {{true, 1200, 10}, milliseconds(0), milliseconds(10000)},
      {{true, 1200, 10}, milliseconds(2500), milliseconds(7500)},
      {{true, 1200, 10}, milliseconds(10000), milliseconds(0)},
      {{true, 1200, 10}, milliseconds(60000), milliseconds(0)},
      {{true, 500, 2}, milliseconds(0), milliseconds(2000)},
      {{false, 1200, 10}, milliseconds(0), milliseconds(0)},
      // The longest timeout GTK takes is waited out one timer at a time.
      {{true, 1200, INT_MAX}, milliseconds(0), longest_timer},
  };
  for (const auto &[settings, since_input, expected] : cases) {
    EXPECT_EQ(time_to_rest(settings, since_input), expected)
        << "blink " << settings.blink << ", timeout "
        << settings.blink_timeout_s << " s, " << since_input.count()
        << " ms after input";
  }
}

} // namespace
} // namespace vortema
