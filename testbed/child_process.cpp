#include "child_process.h"

#include "poll_until.h"

#include <csignal>
#include <stdexcept>
#include <sys/prctl.h>
#include <unistd.h>

namespace vortema::testbed {
namespace {

// What a new child needs to know, between fork and exec, to go with this
// process.
struct Tie {
  pid_t owner;
  int signal;
};

// Runs in the child before it execs: it gets a process group of its own, so
// that whatever it starts can be ended with it, and it gets its stop signal
// when this process ends in any way, also killed from outside. The signals
// that end a program start at their defaults, whatever the test runner
// ignores (a background job ignores SIGINT).
void tie_to_owner(gpointer data) {
  const auto &tie = *static_cast<const Tie *>(data);
  for (const int ending : {SIGHUP, SIGINT, SIGTERM}) {
    signal(ending, SIG_DFL);
  }
  setpgid(0, 0);
  prctl(PR_SET_PDEATHSIG, tie.signal);
  if (getppid() != tie.owner) { // the owner ended before the tie was made
    _exit(1);
  }
}

} // namespace

ChildProcess::ChildProcess(const ChildSetup &setup)
    : stop_signal_(setup.stop_signal) {
  g_autoptr(GSubprocessLauncher) launcher =
      g_subprocess_launcher_new(setup.flags);
  const auto environment = child_environment(setup.environment);
  auto envp = c_strings(environment);
  g_subprocess_launcher_set_environ(launcher,
                                    const_cast<gchar **>(envp.data()));
  if (!setup.stderr_path.empty()) {
    g_subprocess_launcher_set_stderr_file_path(launcher,
                                               setup.stderr_path.c_str());
  }
  for (const auto &[target, source] : setup.descriptors) {
    g_subprocess_launcher_take_fd(launcher, source, target);
  }
  Tie tie{getpid(), stop_signal_};
  g_subprocess_launcher_set_child_setup(launcher, tie_to_owner, &tie, nullptr);
  auto argv = c_strings(setup.argv);
  g_autoptr(GError) error = nullptr;
  process_ = g_subprocess_launcher_spawnv(launcher, argv.data(), &error);
  if (process_ == nullptr) {
    throw std::runtime_error("cannot start " + setup.argv.front() + ": " +
                             error->message);
  }
}

ChildProcess::~ChildProcess() {
  stop();
  g_subprocess_wait(process_, nullptr, nullptr);
  g_clear_object(&output_);
  g_object_unref(process_);
}

std::optional<int>
ChildProcess::wait_for_exit(std::chrono::milliseconds limit) {
  struct Wait {
    bool done = false;
    bool ended = false;
  } wait;
  g_autoptr(GCancellable) cancellable = g_cancellable_new();
  g_subprocess_wait_async(
      process_, cancellable,
      +[](GObject *source, GAsyncResult *result, gpointer data) {
        auto &w = *static_cast<Wait *>(data);
        w.ended = g_subprocess_wait_finish(G_SUBPROCESS(source), result,
                                           nullptr) != FALSE;
        w.done = true;
      },
      &wait);
  spin_until([&] { return wait.done; }, limit);
  g_cancellable_cancel(cancellable);
  // The callback writes to `wait` on this stack frame, so the function must not return before it
  // has run.
  while (!wait.done) { // a cancelled wait still reports back
    g_main_context_iteration(nullptr, TRUE);
  }
  if (!wait.ended) {
    return std::nullopt;
  }
  if (g_subprocess_get_if_signaled(process_)) {
    // A child ended by SIGKILL (9) gives 137, as in a shell.
    return 128 + g_subprocess_get_term_sig(process_);
  }
  return g_subprocess_get_exit_status(process_);
}

std::optional<std::string> ChildProcess::read_line() {
  // Created once and kept: the stream reads ahead, so a new one for each call would lose the lines
  // already buffered.
  if (output_ == nullptr) {
    output_ = g_data_input_stream_new(g_subprocess_get_stdout_pipe(process_));
  }
  g_autofree char *line =
      g_data_input_stream_read_line(output_, nullptr, nullptr, nullptr);
  if (line == nullptr) {
    return std::nullopt;
  }
  return std::string(line);
}

void ChildProcess::stop(int signal) {
  // While the child has not been reaped, its process group cannot be
  // anyone else's.
  if (const int group = pid(); group > 0) {
    kill(-group, signal);
  }
}

int ChildProcess::pid() const {
  const char *id = g_subprocess_get_identifier(process_);
  return id != nullptr ? std::stoi(id) : -1;
}

} // namespace vortema::testbed
