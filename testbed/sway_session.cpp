/*
 * Drives a headless sway session through the script that hosts it and through command-line clients
 * run inside it. The constructor reads the script's output up to "ready", storing the NAME=value
 * lines it meets. Those values become the environment that the typing, clipboard and window
 * queries pass to run_command(). The script's standard input stays open for the life of the
 * object, and closing it is the signal to shut down.
 */
#include "sway_session.h"

#include <nlohmann/json.hpp>

#include <csignal>
#include <stdexcept>

namespace vortema::testbed {

SwaySession::SwaySession(const std::string &script, int scale,
                         bool nested_weston) {
  std::vector<std::string> argv = {script, "--scale", std::to_string(scale)};
  if (nested_weston) {
    argv.emplace_back("--nested-weston");
  }
  // SIGTERM replaces the default SIGKILL because a script can catch it.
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
    // Splits at the first equals sign: "A=b=c" is stored as "A" with the value "b=c".
    if (const auto equals = line->find('='); equals != std::string::npos) {
      values_[line->substr(0, equals)] = line->substr(equals + 1);
    }
  }
  if (!ready) {
    // Reaps the script before throwing. The destructor below does not run for an object whose
    // constructor throws.
    g_subprocess_wait(script_->get(), nullptr, nullptr);
    throw std::runtime_error("the headless sway session did not start");
  }
}

EnvironmentChanges SwaySession::wayland_client() const {
  // at() throws std::out_of_range if the script did not print the name.
  return {{"XDG_RUNTIME_DIR", values_.at("XDG_RUNTIME_DIR")},
          {"WAYLAND_DISPLAY", values_.at("WAYLAND_DISPLAY")},
          {"SWAYSOCK", values_.at("SWAYSOCK")},
          {"DISPLAY", std::nullopt}};
}

CommandResult SwaySession::type(const std::vector<std::string> &keys) const {
  std::vector<std::string> argv = {"wtype", "-s", "300"};
  argv.insert(argv.end(), keys.begin(), keys.end());
  return run_command(argv, wayland_client());
}

CommandResult SwaySession::clipboard() const {
  return run_command({"wl-paste", "--no-newline"}, wayland_client(),
                     std::chrono::seconds(10));
}

std::vector<SwayWindow> SwaySession::windows() const {
  std::vector<SwayWindow> found;
  const auto tree =
      run_command({"swaymsg", "-t", "get_tree"}, wayland_client());
  if (tree.exit_status != 0) {
    return found;
  }
  // A lambda cannot call itself by name, so it receives itself as `self`. Nodes without a pid,
  // such as workspaces, are passed through to reach the windows under them.
  const auto visit = [&](const auto &self, const nlohmann::json &node) -> void {
    if (node.contains("pid")) {
      found.push_back(
          {node.at("pid").get<int>(), node.value("name", ""), node.dump()});
    }
    for (const char *children : {"nodes", "floating_nodes"}) {
      for (const auto &child : node.value(children, nlohmann::json::array())) {
        self(self, child);
      }
    }
  };
  // With exceptions turned off, malformed output parses to a discarded value, which is not an
  // object, and the list stays empty.
  const auto root = nlohmann::json::parse(tree.output, nullptr, false);
  if (root.is_object()) {
    visit(visit, root);
  }
  return found;
}

SwaySession::~SwaySession() {
  // Closing its standard input tells the script to end the session.
  g_output_stream_close(g_subprocess_get_stdin_pipe(script_->get()), nullptr,
                        nullptr);
  // Has no time limit. Once it returns the script has ended, so destroying script_ finds nothing
  // left to stop.
  g_subprocess_wait(script_->get(), nullptr, nullptr);
}

} // namespace vortema::testbed
