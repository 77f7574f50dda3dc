// The real app on an output at scale 2, as on a high-density screen.
#include "app_harness.h"
#include "headless_sway.h"
#include "screen_sharpness.h"

#include <gtest/gtest.h>

#include <thread>

namespace vortema::testing {
namespace {

TEST(WaylandScale, AtScaleTwoTheContentKeepsItsLogicalSizeAndIsSharp) {
  HeadlessSway sway({.scale = 2});
  AppProcess app(sway.wayland_client());
  const auto window = sway.wait_for_window(app_title);
  ASSERT_TRUE(window) << app.standard_error();
  const Rectangle content = content_of(*window);
  EXPECT_EQ(content.width, 1320);
  EXPECT_EQ(content.height, 860);

  // The page paints a moment after the window appears: wait for a sharp
  // picture of it. Drawn at scale 2 the share is about 0.19; drawn at scale 1
  // and enlarged by the compositor, under 0.01.
  constexpr double sharp_enough = 0.1;
  std::optional<Screenshot> picture;
  double share = 0;
  poll_until(
      [&] {
        picture = take_screenshot(sway, content);
        share = picture ? fine_sharp_edge_share(*picture, 2) : 0;
        return share >= sharp_enough;
      },
      60s, 500ms);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 2 * 1320);
  EXPECT_EQ(picture->height, 2 * 860);
  EXPECT_GE(share, sharp_enough) << "share of fine sharp edges";
}

} // namespace
} // namespace vortema::testing
