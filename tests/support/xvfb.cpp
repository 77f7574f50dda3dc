/*
 * Starts an Xvfb child that picks its own display number and reports it through a pipe. The
 * constructor blocks until the number has arrived and throws if none does; the destructor ends the
 * server and waits for it.
 */
#include "xvfb.h"

#include <stdexcept>
#include <string>
#include <unistd.h>

namespace vortema::testing {

Xvfb::Xvfb(int width, int height) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) {
    throw std::runtime_error("cannot create a pipe for Xvfb");
  }
  constexpr int display_fd = 3;
  GSubprocessLauncher *launcher =
      g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_STDERR_SILENCE);
  g_subprocess_launcher_take_fd(launcher, pipe_ends[1], display_fd);
  const std::string screen =
      std::to_string(width) + "x" + std::to_string(height) + "x24";
  GError *error = nullptr;
  server_ = g_subprocess_launcher_spawn(
      launcher, &error, "Xvfb", "-displayfd", "3", "-screen", "0",
      screen.c_str(), "-nolisten", "tcp", "-noreset", nullptr);
  // Releasing the launcher closes the write end that it took over. With the child alone holding
  // one, the loop below sees end of file if Xvfb dies early, instead of blocking forever.
  g_object_unref(launcher);
  if (server_ == nullptr) {
    close(pipe_ends[0]);
    const std::string reason = error->message;
    g_error_free(error);
    throw std::runtime_error("cannot start Xvfb: " + reason);
  }
  // Xvfb writes the display number and a newline once it accepts clients.
  std::string number;
  char c = 0;
  while (read(pipe_ends[0], &c, 1) == 1 && c != '\n') {
    number += c;
  }
  close(pipe_ends[0]);
  if (number.empty()) {
    g_object_unref(server_);
    throw std::runtime_error("Xvfb did not report a display");
  }
  display_ = ":" + number;
}

Xvfb::~Xvfb() {
  g_subprocess_send_signal(server_, SIGTERM);
  g_subprocess_wait(server_, nullptr, nullptr);
  g_object_unref(server_);
}

} // namespace vortema::testing
