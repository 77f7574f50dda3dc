#include "renderer_default.h"
#include "session_bus_environment.h"
#include "xvfb.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdlib>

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
  gtk_init(nullptr, nullptr);
  return RUN_ALL_TESTS();
}
