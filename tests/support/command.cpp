#include "command.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

namespace vortema::testing {
namespace {

struct Communication {
  bool finished = false;
  GBytes *output = nullptr;
};

} // namespace

std::vector<const char *> c_strings(const std::vector<std::string> &strings) {
  std::vector<const char *> pointers;
  for (const auto &s : strings) {
    pointers.push_back(s.c_str());
  }
  pointers.push_back(nullptr);
  return pointers;
}

std::vector<std::string> child_environment(const EnvironmentChanges &changes) {
  gchar **env = g_get_environ();
  for (const auto &[name, value] : changes) {
    env = value ? g_environ_setenv(env, name.c_str(), value->c_str(), TRUE)
                : g_environ_unsetenv(env, name.c_str());
  }
  std::vector<std::string> result;
  for (gchar **entry = env; *entry != nullptr; ++entry) {
    result.emplace_back(*entry);
  }
  g_strfreev(env);
  return result;
}

CommandResult run_command(const std::vector<std::string> &argv,
                          const EnvironmentChanges &env,
                          std::chrono::milliseconds limit) {
  GSubprocessLauncher *launcher = g_subprocess_launcher_new(GSubprocessFlags(
      G_SUBPROCESS_FLAGS_STDOUT_PIPE | G_SUBPROCESS_FLAGS_STDERR_SILENCE));
  const auto environment = child_environment(env);
  auto envp = c_strings(environment);
  g_subprocess_launcher_set_environ(launcher,
                                    const_cast<gchar **>(envp.data()));
  auto args = c_strings(argv);
  GError *error = nullptr;
  GSubprocess *process =
      g_subprocess_launcher_spawnv(launcher, args.data(), &error);
  g_object_unref(launcher);
  if (process == nullptr) {
    ADD_FAILURE() << "cannot run " << argv.front() << ": " << error->message;
    g_error_free(error);
    return {};
  }

  Communication communication;
  g_subprocess_communicate_async(
      process, nullptr, nullptr,
      +[](GObject *source, GAsyncResult *result, gpointer data) {
        auto &c = *static_cast<Communication *>(data);
        g_subprocess_communicate_finish(G_SUBPROCESS(source), result, &c.output,
                                        nullptr, nullptr);
        c.finished = true;
      },
      &communication);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!communication.finished &&
         std::chrono::steady_clock::now() < deadline) {
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(500);
  }
  if (!communication.finished) {
    ADD_FAILURE() << argv.front() << " did not finish in time";
    g_subprocess_force_exit(process);
    while (!communication.finished) {
      g_main_context_iteration(nullptr, TRUE);
    }
  }
  g_subprocess_wait(process, nullptr, nullptr);

  CommandResult result;
  result.exit_status = g_subprocess_get_if_exited(process)
                           ? g_subprocess_get_exit_status(process)
                           : -1;
  if (communication.output != nullptr) {
    gsize size = 0;
    const auto *data = static_cast<const char *>(
        g_bytes_get_data(communication.output, &size));
    result.output.assign(data, size);
    g_bytes_unref(communication.output);
  }
  g_object_unref(process);
  return result;
}

} // namespace vortema::testing
