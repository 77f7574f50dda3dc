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

struct ViewCase {
  int width;
  int height;
  double requested;
  double shown;
};

TEST(ZoomSteps, ShowTheLevelAskedForOnlyWhereTheLayoutStillFits) {
  const ViewCase cases[] = {
      // The minimum window: never above 100 %, any level below.
      {900, 600, 1.5, 1.0},
      {900, 600, 3.0, 1.0},
      {900, 600, 0.8, 0.8},
      // The default window: 860 / 600 leaves 143 %.
      {1320, 860, 1.25, 1.25},
      {1320, 860, 1.5, 1.43},
      {1320, 860, 3.0, 1.43},
      // An exact fit is kept; either side may be the narrow one.
      {1800, 1200, 2.0, 2.0},
      {1800, 1900, 3.0, 2.0},
      {2700, 1800, 3.0, 3.0},
      {4000, 3000, 2.5, 2.5},
      // A view held below the minimum keeps the page's own 100 % layout.
      {600, 400, 1.1, 1.0},
      {600, 400, 0.67, 0.67},
  };
  for (const auto &c : cases) {
    EXPECT_DOUBLE_EQ(fitting_zoom(c.requested, c.width, c.height), c.shown)
        << c.width << "x" << c.height << " asking " << c.requested;
  }
}

TEST(ZoomSteps, AtTheLargestFittingLevelTheLayoutIsWhole) {
  for (int width = page_layout_width; width <= 3000; width += 37) {
    for (int height = page_layout_height; height <= 2000; height += 29) {
      const double level = largest_fitting_zoom(width, height);
      EXPECT_LE(page_layout_width * level, width + 1e-6)
          << width << "x" << height;
      EXPECT_LE(page_layout_height * level, height + 1e-6)
          << width << "x" << height;
      // Not a whole percent more would still fit.
      EXPECT_TRUE(page_layout_width * (level + 0.01) > width ||
                  page_layout_height * (level + 0.01) > height)
          << width << "x" << height;
    }
  }
}

} // namespace
} // namespace vortema
