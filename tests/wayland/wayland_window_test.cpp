// The real app as a Wayland client of a headless sway, as a desktop session
// starts it: no DISPLAY, no GDK_BACKEND.
#include "app_harness.h"
#include "desktop_entry.h"
#include "headless_sway.h"

#include <gtest/gtest.h>

namespace vortema::testing {
namespace {

TEST(WaylandWindow, OpensNativelyWithTitleContentSizeAndTheDesktopEntryId) {
  HeadlessSway sway;
  AppProcess app(sway.wayland_client());
  const auto window = sway.wait_for_window(app_title);
  ASSERT_TRUE(window) << app.standard_error();

  EXPECT_EQ(window->value("shell", ""), "xdg_shell");
  EXPECT_EQ(window->value("app_id", ""), desktop_entry_id());
  const Rectangle content = content_of(*window);
  EXPECT_EQ(content.width, 1320);
  EXPECT_EQ(content.height, 860);
  EXPECT_EQ(app.standard_error(), "");
}

TEST(WaylandWindow, CloseFromTheCompositorEndsWithStatusZero) {
  HeadlessSway sway;
  AppProcess app(sway.wayland_client());
  const auto window = sway.wait_for_window(app_title);
  ASSERT_TRUE(window) << app.standard_error();
  ready_for_typing(sway, [&] { return sway.wayland_clipboard(); });

  sway.request_close(*window);
  EXPECT_EQ(app.wait_for_exit(), 0);
  EXPECT_EQ(app.standard_error(), "");
}

} // namespace
} // namespace vortema::testing
