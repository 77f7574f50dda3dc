/*
 * Starts, finds and ends the processes of a measured subject. subject_tree() is the base: it joins
 * the subject's living descendants with those that detached and now hang below the runner, and
 * end_tree() kills exactly that list. The standard error that subject_setup() sends to a file is
 * what tail_of() can quote later.
 */
#include "subject_process.h"

#include "poll_until.h"
#include "process_tree.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace vortema::bench {

using namespace std::chrono_literals;

testbed::ChildSetup subject_setup(const std::vector<std::string> &argv,
                                  const testbed::EnvironmentChanges &changes,
                                  const std::filesystem::path &output) {
  return {.argv = argv,
          .environment = changes,
          .flags = G_SUBPROCESS_FLAGS_STDOUT_SILENCE,
          .stderr_path = output.string()};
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
  // The accessibility registry, which the accessibility bus starts for
  // the first accessible app and which detaches itself, is the desktop's.
  const auto desktops = [](int process) {
    // Linux cuts command names to 15 characters, hence the shortened prefix.
    const auto name = testbed::process_name(process);
    return name == "Xvfb" || name.starts_with("at-spi2-registr");
  };
  // This second pass meets the subject's own tree again, since the runner is its ancestor; the
  // last test prevents counting a process twice.
  for (int process : testbed::process_tree(getpid())) {
    if (process != getpid() && !desktops(process) &&
        std::find(desktop_tree.begin(), desktop_tree.end(), process) ==
            desktop_tree.end() &&
        !testbed::has_ended(process) &&
        std::find(tree.begin(), tree.end(), process) == tree.end()) {
      tree.push_back(process);
    }
  }
  return tree;
}

void reap_ended_children(pid_t owned) {
  for (int process : testbed::process_tree(getpid())) {
    if (process != getpid() && process != owned &&
        testbed::has_ended(process)) {
      waitpid(process, nullptr, WNOHANG);
    }
  }
}

void end_tree(pid_t pid, int desktop) {
  // Listed before the first kill, because dying parents change the tree.
  const auto tree = subject_tree(pid, desktop);
  // The negative number signals the whole process group; the loop then reaches members that left
  // it.
  kill(-pid, SIGKILL);
  for (int member : tree) {
    kill(member, SIGKILL);
  }
  // The members that are the runner's children, now or once their parent
  // has gone, are reaped here; the others by their own parents.
  const auto reap = [&] {
    for (int member : tree) {
      // Waiting for the subject here would take the exit status its ChildProcess waits for.
      if (member != pid) {
        waitpid(member, nullptr, WNOHANG);
      }
    }
  };
  testbed::poll_until(
      [&] {
        reap();
        return std::all_of(tree.begin(), tree.end(), testbed::has_ended);
      },
      10s, 5ms);
  reap();
  reap_ended_children(pid);
}

std::string tail_of(const std::filesystem::path &file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::string all = text.str();
  return all.size() > 600 ? all.substr(all.size() - 600) : all;
}

} // namespace vortema::bench
