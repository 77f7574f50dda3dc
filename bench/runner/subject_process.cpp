/*
 * Starts a subject, finds the processes that belong to it and ends them. spawn() gives the child a
 * process group of its own, which end_tree() kills as a whole; subject_tree() supplies the list
 * through which end_tree() also reaches members that left the group.
 */
#include "subject_process.h"

#include "poll_until.h"
#include "process_tree.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vortema::bench {

using namespace std::chrono_literals;

pid_t spawn(const std::vector<std::string> &argv,
            const testbed::EnvironmentChanges &changes,
            const std::filesystem::path &output) {
  // Built before fork(), so the child has no lists to allocate. The first argument must be a path,
  // since execve() does not search PATH.
  const auto args = testbed::c_strings(argv);
  const auto env = testbed::child_environment(changes);
  const auto envp = testbed::c_strings(env);
  const pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int nothing = open("/dev/null", O_RDONLY);
    dup2(nothing, STDIN_FILENO);
    dup2(out, STDOUT_FILENO);
    dup2(out, STDERR_FILENO);
    execve(args[0], const_cast<char *const *>(args.data()),
           const_cast<char *const *>(envp.data()));
    // Reached only if execve() fails; _exit() skips the exit handlers and the buffered output
    // copied from the runner.
    _exit(127);
  }
  if (pid < 0) {
    throw std::runtime_error("cannot fork");
  }
  // Set in both processes, so the group exists whichever of them runs first.
  setpgid(pid, pid);
  return pid;
}

std::vector<int> subject_tree(pid_t subject, int desktop) {
  std::vector<int> tree;
  for (int process : testbed::process_tree(subject)) {
    if (!testbed::has_ended(process)) {
      tree.push_back(process);
    }
  }
  const auto desktop_tree =
      desktop > 0 ? testbed::process_tree(desktop) : std::vector<int>{};
  // The runner's tree also contains the subject's, so processes already listed are skipped to keep
  // them from being counted twice.
  for (int process : testbed::process_tree(getpid())) {
    if (process != getpid() && testbed::process_name(process) != "Xvfb" &&
        std::find(desktop_tree.begin(), desktop_tree.end(), process) ==
            desktop_tree.end() &&
        !testbed::has_ended(process) &&
        std::find(tree.begin(), tree.end(), process) == tree.end()) {
      tree.push_back(process);
    }
  }
  return tree;
}

void reap_ended_children() {
  for (int process : testbed::process_tree(getpid())) {
    if (process != getpid() && testbed::has_ended(process)) {
      // Has no effect on a process that is not the runner's own child.
      waitpid(process, nullptr, WNOHANG);
    }
  }
}

void end_tree(pid_t pid, int desktop) {
  // Listed before the kill, because subject_tree() leaves out processes that have ended.
  const auto tree = subject_tree(pid, desktop);
  kill(-pid, SIGKILL);
  for (int member : tree) {
    kill(member, SIGKILL);
  }
  // The members that are the runner's children, now or once their parent
  // has gone, are reaped here; the others by their own parents.
  const auto reap = [&tree] {
    for (int member : tree) {
      waitpid(member, nullptr, WNOHANG);
    }
  };
  testbed::poll_until(
      [&] {
        reap();
        return std::all_of(tree.begin(), tree.end(), testbed::has_ended);
      },
      10s, 5ms);
  // A member can end between the reaping and the test of the last poll.
  reap();
  reap_ended_children();
}

std::string tail_of(const std::filesystem::path &file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::string all = text.str();
  return all.size() > 600 ? all.substr(all.size() - 600) : all;
}

} // namespace vortema::bench
