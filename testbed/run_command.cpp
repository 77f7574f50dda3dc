/*
 * Runs a command as a child process and collects its standard output while the default main
 * context keeps being served. Failing to start and running out of time are both reported in the
 * result's `failure`. On a timeout the child's process group is killed and the pending read
 * cancelled, and the function still waits for the read's callback before it looks at the exit
 * status.
 */
#include "run_command.h"

#include "child_process.h"
#include "poll_until.h"

#include <csignal>
#include <stdexcept>

namespace vortema::testbed {

CommandResult run_command(const std::vector<std::string> &argv,
                          const EnvironmentChanges &env,
                          std::chrono::milliseconds limit) {
  CommandResult result;
  std::optional<ChildProcess> child;
  try {
    child.emplace(ChildSetup{
        .argv = argv,
        .environment = env,
        .flags = GSubprocessFlags(G_SUBPROCESS_FLAGS_STDOUT_PIPE |
                                  G_SUBPROCESS_FLAGS_STDERR_SILENCE)});
  } catch (const std::runtime_error &error) {
    result.failure = error.what();
    return result;
  }

  // Lives on this stack frame and the callback writes to it, so the function must not return
  // before `finished` is set.
  struct Communication {
    bool finished = false;
    GBytes *output = nullptr;
  } communication;
  g_autoptr(GCancellable) cancellable = g_cancellable_new();
  g_subprocess_communicate_async(
      child->get(), nullptr, cancellable,
      +[](GObject *source, GAsyncResult *async_result, gpointer data) {
        auto &c = *static_cast<Communication *>(data);
        g_subprocess_communicate_finish(G_SUBPROCESS(source), async_result,
                                        &c.output, nullptr, nullptr);
        c.finished = true;
      },
      &communication);
  if (!spin_until([&] { return communication.finished; }, limit)) {
    result.failure = argv.front() + " did not finish in time";
    // With whatever it started: a process of its own may still hold its
    // output open.
    child->stop(SIGKILL);
    g_cancellable_cancel(cancellable);
    // Cancelling does not complete the operation at once: its callback still comes through the
    // main context, so this blocks for events until it has run.
    while (!communication.finished) {
      g_main_context_iteration(nullptr, TRUE);
    }
  }
  // The exit status may be asked for only after a wait has succeeded, and a cancelled read may
  // have left the child unreaped.
  g_subprocess_wait(child->get(), nullptr, nullptr);
  // A command ended by a signal, such as the kill above, keeps the initial -1.
  if (g_subprocess_get_if_exited(child->get())) {
    result.exit_status = g_subprocess_get_exit_status(child->get());
  }
  if (communication.output != nullptr) {
    gsize size = 0;
    const auto *data = static_cast<const char *>(
        g_bytes_get_data(communication.output, &size));
    result.output.assign(data, size);
    g_bytes_unref(communication.output);
  }
  return result;
}

} // namespace vortema::testbed
