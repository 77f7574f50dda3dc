#include "fresh_home.h"
#include "idle_cost.h"
#include "poll_until.h"
#include "process_usage.h"
#include "subject_process.h"
#include "subject_run.h"
#include "sway_session.h"

#include <algorithm>
#include <thread>

namespace vortema::bench {
using namespace std::chrono_literals;

RunFigures measure_wayland_run(const Subject &subject,
                               const RunSettings &settings,
                               const std::string &sway_script) {
  RunFigures figures;
  reap_ended_children();
  WorkFolder work;
  testbed::SwaySession sway(sway_script, 1, false);
  // The subject is a client of the session as on a desktop: in the
  // session's runtime folder (the run's own, so fresh), where
  // WAYLAND_DISPLAY names the compositor's socket.
  auto environment = subject_environment("", work.path(), subject.environment);
  for (const auto &[name, value] : sway.wayland_client()) {
    environment[name] = value;
  }
  const auto output = work.path() / "output.log";
  const testbed::ChildProcess process(
      subject_setup(subject.command(work.path()), environment, output));
  const pid_t pid = process.pid();
  const int desktop = sway.pid();
  const auto fail = [&](const std::string &why) {
    end_tree(pid, desktop);
    figures.failure = why + "; output: " + tail_of(output);
    return figures;
  };

  if (!testbed::poll_until(
          [&] {
            return std::ranges::any_of(sway.windows(), [&](const auto &window) {
              return window.pid == pid;
            });
          },
          settings.limit, 100ms)) {
    return fail("no window within the limit");
  }
  const auto copied = [&] {
    return sway.clipboard().output.starts_with(prompt_opening);
  };
  const auto deadline = Clock::now() + settings.limit;
  bool drawn = false;
  while (!drawn && Clock::now() < deadline) {
    sway.type({"-k", "Return"});
    ++figures.enter_presses;
    drawn = testbed::poll_until(copied, 1s, 20ms);
  }
  if (!drawn) {
    return fail("no copy within the limit");
  }
  const auto input = Clock::now();
  const auto at_input = testbed::sample_threads(subject_tree(pid, desktop));

  std::this_thread::sleep_until(input + settings.settle);
  const auto tree = subject_tree(pid, desktop);
  figures.processes = static_cast<int>(tree.size());
  figures.pss_kib = testbed::pss_kib(tree);
  figures.own_pss_kib = testbed::own_pss_kib(tree);
  watch_idle(pid, desktop, input, at_input, settings, figures);
  end_tree(pid, desktop);
  figures.ok = true;
  return figures;
}

} // namespace vortema::bench
