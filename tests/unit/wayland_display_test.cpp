/*
 * Feeds pairs of display and runtime folder to two functions: one shortens a full path to its name
 * in the folder, the other tells whether the path lies outside it.
 */
#include "wayland_display.h"

#include <gtest/gtest.h>

namespace vortema {
namespace {

struct DisplayCase {
  const char *display;
  const char *runtime_folder;
  // Empty while outside is false means nothing to rewrite: the display is unset or already a plain
  // name.
  std::optional<std::string> name;
  bool outside;
};

TEST(WaylandDisplay, AFullPathIntoTheRuntimeFolderBecomesItsNameThere) {
  // A shared prefix is not enough: /run/user/10000/wayland-1 starts with /run/user/1000 but lies
  // in another folder.
  const DisplayCase cases[] = {
      {"wayland-0", "/run/user/1000", std::nullopt, false},
      {nullptr, "/run/user/1000", std::nullopt, false},
      {"/run/user/1000/wayland-1", "/run/user/1000", "wayland-1", false},
      {"/run/user/1000/wayland-1", "/run/user/1000/", "wayland-1", false},
      {"/run/user/1000/sub/wayland-1", "/run/user/1000", "sub/wayland-1",
       false},
      {"/run/user/10000/wayland-1", "/run/user/1000", std::nullopt, true},
      {"/tmp/wayland-1", "/run/user/1000", std::nullopt, true},
      {"/run/user/1000/", "/run/user/1000", std::nullopt, true},
      {"/tmp/wayland-1", nullptr, std::nullopt, true},
      {"/tmp/wayland-1", "", std::nullopt, true},
  };
  for (const auto &c : cases) {
    // A std::string must not be built from a null pointer.
    SCOPED_TRACE(std::string(c.display ? c.display : "(unset)") + " in " +
                 (c.runtime_folder ? c.runtime_folder : "(unset)"));
    EXPECT_EQ(wayland_display_name(c.display, c.runtime_folder), c.name);
    EXPECT_EQ(
        wayland_display_outside_runtime_folder(c.display, c.runtime_folder),
        c.outside);
  }
}

} // namespace
} // namespace vortema
