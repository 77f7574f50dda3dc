// The real app as an X11 client of the session's XWayland, as a desktop
// session runs it with GDK_BACKEND=x11.
#include "app_harness.h"
#include "desktop_entry.h"
#include "headless_sway.h"
#include "whole_prompt.h"

#include <gtest/gtest.h>

namespace vortema::testing {
namespace {

TEST(XWayland, WindowClassMatchesTheDesktopEntry) {
  HeadlessSway sway;
  AppProcess app(sway.x11_client());
  const auto window = sway.wait_for_window(app_title);
  ASSERT_TRUE(window) << app.standard_error();

  // Checked first because sway also accepts native Wayland windows; the X11 class and instance
  // below only mean something for an XWayland one.
  EXPECT_EQ(window->value("shell", ""), "xwayland");
  // The empty object as default turns missing properties into failed comparisons with "" instead
  // of a JSON exception.
  const auto properties =
      window->value("window_properties", nlohmann::json::object());
  EXPECT_EQ(properties.value("class", ""),
            desktop_entry_value("StartupWMClass"));
  EXPECT_EQ(properties.value("instance", ""), desktop_entry_id());
  const Rectangle content = content_of(*window);
  EXPECT_EQ(content.width, 1320);
  EXPECT_EQ(content.height, 860);
}

TEST(XWayland, ADrawReadsTheSameThroughXclipAndWlPaste) {
  HeadlessSway sway;
  AppProcess app(sway.x11_client());
  const auto window = sway.wait_for_window(app_title);
  ASSERT_TRUE(window) << app.standard_error();
  const auto x11_clipboard = [&] { return sway.x11_clipboard(); };
  // This text is the baseline for both waits below: each looks for a clipboard value that differs
  // from it.
  const std::string probe = ready_for_typing(sway, x11_clipboard);

  sway.type_and_enter("Project Falcon");
  const std::string mandate = wait_for_change(x11_clipboard, probe);
  expect_whole_prompt(mandate, "Project Falcon");
  EXPECT_EQ(wait_for_change([&] { return sway.wayland_clipboard(); }, probe),
            mandate);

  // Close only after both reads: on X11 and Wayland the client that owns the clipboard serves its
  // data, which can vanish when it exits.
  sway.request_close(*window);
  EXPECT_EQ(app.wait_for_exit(), 0);
  EXPECT_EQ(app.standard_error(), "");
}

} // namespace
} // namespace vortema::testing
