/*
 * Feeds a sequence of scroll events to one ScrollZoom and writes down the step each makes as one
 * character, so a case reads as a string as long as its list of scrolls. The zoom object lives
 * through the whole sequence, because what is tested is the sum of fine deltas it keeps between
 * events.
 */
#include "scroll_zoom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vortema {
namespace {

// One Ctrl+scroll event: a wheel's notch, or a touchpad's delta.
struct Scroll {
  enum Kind { up, down, smooth } kind;
  // Read for smooth scrolls only. Positive is down and zooms out, negative is up and zooms in.
  double delta_y = 0;
};

struct ScrollCase {
  const char *name;
  std::vector<Scroll> scrolls;
  // The step each scroll makes: "+" in, "-" out, "." none.
  const char *steps;
};

// Passes the event to the call for its kind, notch or smooth, which both act on the same pending
// sum.
char step_of(ScrollZoom &zoom, const Scroll &scroll) {
  ZoomStep step = ZoomStep::none;
  switch (scroll.kind) {
  case Scroll::up:
    step = zoom.notch(true);
    break;
  case Scroll::down:
    step = zoom.notch(false);
    break;
  case Scroll::smooth:
    step = zoom.smooth(scroll.delta_y);
    break;
  }
  return step == ZoomStep::in ? '+' : step == ZoomStep::out ? '-' : '.';
}

class ScrollZoomTest : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ScrollZoomTest, ANotchIsAStepAndFineDeltasAddUpToOne) {
  ScrollZoom zoom;
  std::string steps;
  for (const auto &scroll : GetParam().scrolls) {
    steps += step_of(zoom, scroll);
  }
  EXPECT_EQ(steps, GetParam().steps);
}

constexpr Scroll notch_up{Scroll::up};
constexpr Scroll notch_down{Scroll::down};
constexpr Scroll fine(double delta_y) { return {Scroll::smooth, delta_y}; }

// A step comes once the sum reaches 1 in either direction, and what goes beyond is dropped. In
// ALargeDeltaIsOneStep, -3.5 gives one "+"; were the other -2.5 kept, the next -0.5 would step
// too, but it takes both halves to reach -1. In BackAndForthCancel, 0.5 - 0.3 + 0.9 = 1.1 gives
// "-", and -0.9 then starts from 0 and is too small.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScrollZoomTest,
    ::testing::Values(ScrollCase{"NotchUpZoomsIn", {notch_up, notch_up}, "++"},
                      ScrollCase{"NotchDownZoomsOut", {notch_down}, "-"},
                      ScrollCase{"FineDeltasMakeAStep",
                                 {fine(0.4), fine(0.4), fine(0.4)},
                                 "..-"},
                      ScrollCase{"ExactlyOneIsAStep", {fine(-1.0)}, "+"},
                      // After a step the deltas add up from nothing again.
                      ScrollCase{"ALongSwipeStepsAgainOnlyAfterAnotherWholeOne",
                                 {fine(0.6), fine(0.6), fine(0.6), fine(0.6)},
                                 ".-.-"},
                      ScrollCase{"ALargeDeltaIsOneStep",
                                 {fine(-3.5), fine(-0.5), fine(-0.5)},
                                 "+.+"},
                      ScrollCase{"BackAndForthCancel",
                                 {fine(0.5), fine(-0.3), fine(0.9), fine(-0.9)},
                                 "..-."},
                      // A notch drops what a touchpad left pending.
                      ScrollCase{"ANotchDropsTheFineDeltas",
                                 {fine(0.9), notch_up, fine(0.5), fine(0.4)},
                                 ".+.."}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace vortema
