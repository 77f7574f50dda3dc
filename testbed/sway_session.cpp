#include "sway_session.h"

#include <csignal>
#include <stdexcept>

namespace vortema::testbed {

SwaySession::SwaySession(const std::string &script, int scale,
                         bool nested_weston) {
  std::vector<std::string> argv = {script, "--scale", std::to_string(scale)};
  if (nested_weston) {
    argv.emplace_back("--nested-weston");
  }
  script_.emplace(
      ChildSetup{.argv = argv,
                 .flags = GSubprocessFlags(G_SUBPROCESS_FLAGS_STDIN_PIPE |
                                           G_SUBPROCESS_FLAGS_STDOUT_PIPE),
                 .stop_signal = SIGTERM});
  // The script gives up by itself on anything it waits for, so this read
  // ends: with "ready", or with the end of its output.
  bool ready = false;
  while (!ready) {
    const auto line = script_->read_line();
    if (!line) {
      break;
    }
    ready = *line == "ready";
    if (const auto equals = line->find('='); equals != std::string::npos) {
      values_[line->substr(0, equals)] = line->substr(equals + 1);
    }
  }
  if (!ready) {
    g_subprocess_wait(script_->get(), nullptr, nullptr);
    throw std::runtime_error("the headless sway session did not start");
  }
}

SwaySession::~SwaySession() {
  // Closing its standard input tells the script to end the session.
  g_output_stream_close(g_subprocess_get_stdin_pipe(script_->get()), nullptr,
                        nullptr);
  g_subprocess_wait(script_->get(), nullptr, nullptr);
}

} // namespace vortema::testbed
