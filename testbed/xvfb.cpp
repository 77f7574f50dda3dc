/*
 * Starts Xvfb with a pipe's writing end as its descriptor 3, then blocks until it reports a
 * display number there and builds the DISPLAY value from that.
 */
#include "xvfb.h"

#include <stdexcept>
#include <unistd.h>

namespace vortema::testbed {

Xvfb::Xvfb(int width, int height) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) {
    throw std::runtime_error("cannot create a pipe for Xvfb");
  }
  constexpr int display_fd = 3;
  // 1600 by 1000 gives "1600x1000x24": 24 is the colour depth.
  const std::string screen =
      std::to_string(width) + "x" + std::to_string(height) + "x24";
  try {
    server_.emplace(ChildSetup{
        .argv = {"Xvfb", "-displayfd", std::to_string(display_fd), "-screen",
                 "0", screen, "-nolisten", "tcp", "-noreset"},
        .flags = G_SUBPROCESS_FLAGS_STDERR_SILENCE,
        .descriptors = {{display_fd, pipe_ends[1]}},
        .stop_signal = SIGTERM});
  } catch (...) {
    close(pipe_ends[0]);
    throw;
  }
  // Xvfb writes the display number and a newline once it accepts clients.
  std::string number;
  char c = 0;
  while (read(pipe_ends[0], &c, 1) == 1 && c != '\n') {
    number += c;
  }
  close(pipe_ends[0]);
  // End of file or a read error before the first digit ends up here.
  if (number.empty()) {
    throw std::runtime_error("Xvfb did not report a display");
  }
  display_ = ":" + number;
}

} // namespace vortema::testbed
