// The real app as a Wayland client of a headless sway, as a desktop session
// starts it: no DISPLAY, no GDK_BACKEND.
#include "app_harness.h"
#include "desktop_entry.h"
#include "headless_sway.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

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

// A display given as a full path, which Wayland clients accept, into the
// runtime folder or elsewhere (a link to the socket): the window opens and a
// draw is copied.
TEST(WaylandWindow, ADisplayGivenAsAFullPathStillDraws) {
  struct Case {
    const char *name;
    bool in_runtime_folder;
  };
  const Case cases[] = {{"IntoTheRuntimeFolder", true},
                        {"ElsewhereByALink", false}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    HeadlessSway sway;
    auto env = sway.wayland_client();
    const std::string runtime = env.at("XDG_RUNTIME_DIR").value();
    const std::string socket =
        runtime + "/" + env.at("WAYLAND_DISPLAY").value();
    std::filesystem::path link;
    if (c.in_runtime_folder) {
      env["WAYLAND_DISPLAY"] = socket;
    } else {
      link = std::filesystem::temp_directory_path() /
             ("vortema-wayland-" + std::to_string(getpid()));
      std::filesystem::remove(link);
      std::filesystem::create_symlink(socket, link);
      env["WAYLAND_DISPLAY"] = link.string();
    }
    {
      AppProcess app(env);
      const auto window = sway.wait_for_window(app_title);
      ASSERT_TRUE(window) << app.standard_error();
      EXPECT_EQ(window->value("shell", ""), "xdg_shell");
      const std::string drawn =
          ready_for_typing(sway, [&] { return sway.wayland_clipboard(); });
      EXPECT_TRUE(drawn.starts_with("This came down from management"));
      sway.request_close(*window);
      EXPECT_EQ(app.wait_for_exit(), 0);
      EXPECT_EQ(app.standard_error(), "");
    }
    if (!link.empty()) {
      std::filesystem::remove(link);
    }
  }
}

} // namespace
} // namespace vortema::testing
