#include "renderer_default.h"
#include "session_bus_environment.h"
#include "xvfb.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>
#include <filesystem>

// Page tests share one private X server.
int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const vortema::testbed::Xvfb xvfb;
  setenv("DISPLAY", xvfb.display().c_str(), 1);
  setenv("NO_AT_BRIDGE", "1", 1);
  setenv("LANG", "en_US.UTF-8", 1); // the page formats totals for the locale
  // As the app does.
  vortema::disable_dmabuf_renderer_unless_set();
  vortema::settle_session_bus();
  // A runtime folder of the tests' own, as a desktop session has one: where
  // the runner has none, what WebKit's processes make in it (GLib's settings
  // cache among them) would land in the runner's ~/.cache and stay there.
  // A settings folder too: an input method's GTK module (IBus) writes there.
  g_autofree gchar *runtime =
      g_dir_make_tmp("vortema-page-run-XXXXXX", nullptr);
  if (runtime == nullptr) {
    return 1;
  }
  setenv("XDG_RUNTIME_DIR", runtime, 1);
  const std::string config = std::string(runtime) + "/config";
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  gtk_init(nullptr, nullptr);
  const int status = RUN_ALL_TESTS();
  std::error_code ignored;
  std::filesystem::remove_all(runtime, ignored);
  return status;
}
