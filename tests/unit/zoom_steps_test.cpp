#include "zoom_steps.h"

#include <gtest/gtest.h>

namespace vortema {
namespace {

struct ZoomStep {
  double from;
  double in;
  double out;
};

TEST(ZoomSteps, GoOneStepAndStopAtFiftyAndThreeHundredPercent) {
  const ZoomStep cases[] = {
      {1.0, 1.1, 0.9},
      {0.5, 0.67, 0.5},
      {0.67, 0.8, 0.5},
      {3.0, 3.0, 2.5},
      {2.5, 3.0, 2.0},
      {1.25, 1.5, 1.1},
      // Between steps, and off the ends, as another program may leave it.
      {1.05, 1.1, 1.0},
      {0.3, 0.5, 0.3},
      {4.0, 4.0, 3.0},
      // Floating-point noise around a step counts as the step.
      {1.1000001, 1.25, 1.0},
  };
  for (const auto &c : cases) {
    EXPECT_DOUBLE_EQ(zoomed_in(c.from), c.in) << "from " << c.from;
    EXPECT_DOUBLE_EQ(zoomed_out(c.from), c.out) << "from " << c.from;
  }
}

TEST(ZoomSteps, InThenOutComesBackToOneHundredPercent) {
  double level = 1.0;
  for (int i = 0; i < 20; ++i) {
    level = zoomed_in(level);
  }
  EXPECT_DOUBLE_EQ(level, largest_zoom);
  for (int i = 0; i < 20; ++i) {
    level = zoomed_out(level);
  }
  EXPECT_DOUBLE_EQ(level, smallest_zoom);
  for (int i = 0; i < 4; ++i) {
    level = zoomed_in(level);
  }
  EXPECT_DOUBLE_EQ(level, 1.0);
}

} // namespace
} // namespace vortema
