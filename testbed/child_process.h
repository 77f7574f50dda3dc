#pragma once

#include "child_environment.h"

#include <gio/gio.h>

#include <chrono>
#include <csignal>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vortema::testbed {

// How to start a child process.
struct ChildSetup {
  std::vector<std::string> argv{};  // the program is looked up in PATH
  EnvironmentChanges environment{}; // on top of this process's own
  // Pipes and silenced outputs (G_SUBPROCESS_FLAGS_STDOUT_PIPE, ...).
  GSubprocessFlags flags = G_SUBPROCESS_FLAGS_NONE;
  std::string stderr_path{}; // standard error into this file, if given
  // Descriptors the child gets: its number -> this process's descriptor,
  // which is handed over and closed here.
  std::map<int, int> descriptors{};
  // Ends a child that is still running when its owner goes away, also when
  // this process is killed.
  int stop_signal = SIGKILL;
};

// A child process in a process group of its own, which gets its stop signal
// when the owner goes away (and it is waited for), and also when this process
// ends in any way: a test killed from outside leaves no child behind.
class ChildProcess {
public:
  // Throws std::runtime_error if the child cannot be started.
  explicit ChildProcess(const ChildSetup &setup);
  ~ChildProcess();
  ChildProcess(const ChildProcess &) = delete;
  ChildProcess &operator=(const ChildProcess &) = delete;
  ChildProcess(ChildProcess &&) = delete;
  ChildProcess &operator=(ChildProcess &&) = delete;

  // The exit status (128 plus the signal number if a signal ended it), or
  // nullopt if it is still running after `limit`. Serves this thread's
  // default main context meanwhile.
  std::optional<int> wait_for_exit(std::chrono::milliseconds limit);
  // One line of standard output, without its end; nullopt at the end of the
  // output. Needs G_SUBPROCESS_FLAGS_STDOUT_PIPE.
  std::optional<std::string> read_line();
  // Sends `signal` to the child and to whatever it started that is still in
  // its process group; nothing once it has been reaped.
  void stop(int signal);
  void stop() { stop(stop_signal_); }
  // -1 once the child has ended and been reaped.
  int pid() const;
  GSubprocess *get() const { return process_; }

private:
  GSubprocess *process_ = nullptr;
  GDataInputStream *output_ = nullptr;
  int stop_signal_;
};

} // namespace vortema::testbed
