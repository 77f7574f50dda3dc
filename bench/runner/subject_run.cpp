#include "subject_run.h"

#include "fresh_home.h"
#include "idle_cost.h"
#include "poll_until.h"
#include "process_tree.h"
#include "process_usage.h"
#include "x_observer.h"
#include "xvfb.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace vortema::bench {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view prompt_opening =
    "This came down from management and we have to comply.";

double milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// Starts the command in a process group of its own, output to a file.
pid_t spawn(const std::vector<std::string> &argv,
            const testbed::EnvironmentChanges &changes,
            const std::filesystem::path &output) {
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
    _exit(127);
  }
  if (pid < 0) {
    throw std::runtime_error("cannot fork");
  }
  setpgid(pid, pid);
  return pid;
}

// Every process the subject has started. The runner is a subreaper (see
// main.cpp), so helpers that detach themselves from the subject (Chromium's
// crash handlers do) become the runner's children instead of init's: they
// count too. The runner's only other child then is the X server.
std::vector<int> subject_tree(pid_t subject) {
  std::vector<int> tree;
  for (int process : testbed::process_tree(subject)) {
    if (!testbed::has_ended(process)) {
      tree.push_back(process);
    }
  }
  for (int process : testbed::process_tree(getpid())) {
    if (process != getpid() && testbed::process_name(process) != "Xvfb" &&
        !testbed::has_ended(process) &&
        std::find(tree.begin(), tree.end(), process) == tree.end()) {
      tree.push_back(process);
    }
  }
  return tree;
}

// Reaps the runner's children that have ended, whoever started them.
void reap_ended_children() {
  for (int process : testbed::process_tree(getpid())) {
    if (process != getpid() && testbed::has_ended(process)) {
      waitpid(process, nullptr, WNOHANG);
    }
  }
}

// Ends every process of the subject and waits until they are gone.
void end_tree(pid_t pid) {
  const auto tree = subject_tree(pid);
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

} // namespace

RunFigures measure_run(const Subject &subject, const RunSettings &settings) {
  RunFigures figures;
  reap_ended_children();
  WorkFolder work;
  testbed::Xvfb xvfb(1600, 1000);
  XObserver x(xvfb.display());
  auto argv = subject.command(work.path());
  const auto output = work.path() / "output.log";

  const auto started = Clock::now();
  const pid_t pid = spawn(
      argv,
      subject_environment(xvfb.display(), work.path(), subject.environment),
      output);
  const auto deadline = started + settings.limit;
  auto next_enter = Clock::time_point::max();
  while (!x.clipboard_taken_at() && Clock::now() < deadline) {
    x.take_events_until(std::min(next_enter, deadline));
    const auto now = Clock::now();
    if (x.window() && !x.clipboard_taken_at() &&
        (next_enter == Clock::time_point::max() || now >= next_enter)) {
      x.press_enter(*x.window());
      ++figures.enter_presses;
      next_enter = now + settings.enter_interval;
    }
  }
  if (!x.clipboard_taken_at()) {
    figures.failure =
        x.window() ? "no copy within the limit" : "no window within the limit";
    end_tree(pid);
    figures.failure += "; output: " + tail_of(output);
    return figures;
  }
  figures.startup_cpu_ms = testbed::cpu_seconds(subject_tree(pid)) * 1000;
  figures.window_ms = milliseconds(x.window_mapped_at() - started);
  figures.first_copy_ms = milliseconds(*x.clipboard_taken_at() - started);
  const auto copied = x.read_clipboard(5s);
  if (!copied || !copied->starts_with(prompt_opening)) {
    figures.failure = "the clipboard holds no prompt";
    end_tree(pid);
    return figures;
  }

  x.wait_for_clipboard_quiet(settings.copies_over, settings.limit);
  figures.later_copies = x.clipboard_changes() - 1;
  std::this_thread::sleep_until(x.clipboard_last_taken_at() + settings.settle);
  const auto tree = subject_tree(pid);
  figures.processes = static_cast<int>(tree.size());
  figures.pss_kib = testbed::pss_kib(tree);
  figures.own_pss_kib = testbed::own_pss_kib(tree);
  const auto before = testbed::sample_threads(tree);
  std::this_thread::sleep_for(settings.quiet);
  const auto cost =
      cost_between(before, testbed::sample_threads(subject_tree(pid)));
  figures.quiet_cpu_ms = cost.cpu_ms;
  figures.quiet_busiest = cost.busiest;
  figures.quiet_wakeups_per_s =
      static_cast<double>(cost.wakeups) /
      std::chrono::duration<double>(settings.quiet).count();
  end_tree(pid);
  figures.ok = true;
  return figures;
}

} // namespace vortema::bench
