/*
 * Measures one start of a subject on its own X server, from exec to the first copy and through the
 * quiet periods after it. measure_run() presses Enter until the clipboard changes owner, then
 * fills RunFigures step by step: start-up times, memory, idle cost and, if asked for, one draw at
 * rest. The steps share one clock and count from the recorded input moments, so their order
 * matters: each sleeps until a point in time, and a point already past is not waited for.
 */
#include "subject_run.h"

#include "desktop_buses.h"
#include "fresh_home.h"
#include "idle_cost.h"
#include "poll_until.h"
#include "process_tree.h"
#include "process_usage.h"
#include "subject_process.h"
#include "timeline.h"
#include "x_observer.h"
#include "xvfb.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

namespace vortema::bench {
namespace {

using namespace std::chrono_literals;

double milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// 50 wake-ups over 10 s give 5.0; the period must not be zero.
double per_second(long long count, Clock::duration over) {
  return static_cast<double>(count) /
         std::chrono::duration<double>(over).count();
}

// What the tree costs over the quiet period that starts `rest_from` after
// the last input at `input`.
IdleCost quiet_cost(pid_t pid, int desktop, Clock::time_point input,
                    const RunSettings &settings) {
  std::this_thread::sleep_until(input + settings.rest_from);
  // The tree is listed anew for each sample, so processes started during the period are included,
  // their threads counted from zero.
  const auto before = testbed::sample_threads(subject_tree(pid, desktop));
  std::this_thread::sleep_for(settings.quiet);
  return cost_between(before,
                      testbed::sample_threads(subject_tree(pid, desktop)));
}

} // namespace

void watch_idle(pid_t pid, int desktop, Clock::time_point input,
                const testbed::ThreadSample &at_input,
                const RunSettings &settings, RunFigures &figures) {
  // `at_input` has to be sampled right at `input`, as the first period runs from that sample to
  // here. The wake-ups are divided by the nominal length, not by the measured one.
  std::this_thread::sleep_until(input + settings.after_input);
  const auto after_input = cost_between(
      at_input, testbed::sample_threads(subject_tree(pid, desktop)));
  figures.input_cpu_ms = after_input.cpu_ms;
  figures.input_wakeups_per_s =
      per_second(after_input.wakeups, settings.after_input);

  const auto cost = quiet_cost(pid, desktop, input, settings);
  figures.quiet_cpu_ms = cost.cpu_ms;
  figures.quiet_busiest = cost.busiest;
  figures.quiet_most_woken = cost.most_woken;
  figures.quiet_wakeups_per_s = per_second(cost.wakeups, settings.quiet);
}

namespace {

// Presses Enter once at `one_draw_after` from the first copy and watches the
// quiet period after that draw; false if the press drew nothing.
bool watch_one_draw(pid_t pid, int desktop, XObserver &x,
                    Clock::time_point first_copy, const RunSettings &settings,
                    RunFigures &figures) {
  std::this_thread::sleep_until(first_copy + settings.one_draw_after);
  // The count before the press is the reference: only a change after it proves that this press
  // drew something.
  const int copies = x.clipboard_changes();
  x.press_enter(*x.window());
  const auto pressed = Clock::now();
  x.take_events_until(pressed + settings.copies_over);
  if (x.clipboard_changes() == copies) {
    return false;
  }
  // The rest is counted from this press, not from the first copy, since the press is the latest
  // input.
  const auto cost = quiet_cost(pid, desktop, pressed, settings);
  figures.draw_quiet_cpu_ms = cost.cpu_ms;
  figures.draw_quiet_most_woken = cost.most_woken;
  figures.draw_quiet_wakeups_per_s = per_second(cost.wakeups, settings.quiet);
  return true;
}

} // namespace

RunFigures measure_run(const Subject &subject, const RunSettings &settings) {
  RunFigures figures;
  reap_ended_children();
  // Locals are destroyed in reverse order, so the subject's handle goes first, then the buses, the
  // observer and the X server, and the work folder last.
  WorkFolder work;
  testbed::Xvfb xvfb(1600, 1000);
  XObserver x(xvfb.display());
  auto argv = subject.command(work.path());
  const auto output = work.path() / "output.log";
  const auto timeline_log = work.path() / "timeline.log";
  auto environment =
      subject_environment(xvfb.display(), work.path(), subject.environment);
  if (!subject.probe.empty()) {
    for (const auto &[name, value] :
         probe_environment(subject.probe, timeline_log)) {
      environment[name] = value;
    }
  }
  std::optional<DesktopBuses> buses;
  if (!subject.buses_script.empty()) {
    buses.emplace(subject.buses_script);
    environment["DBUS_SESSION_BUS_ADDRESS"] = buses->address();
    environment["NO_AT_BRIDGE"] = std::nullopt;
  }
  // The buses' processes are the desktop's, not the subject's.
  const int desktop = buses ? buses->pid() : 0;

  const auto started = Clock::now();
  const testbed::ChildProcess process(subject_setup(argv, environment, output));
  const pid_t pid = process.pid();
  const auto deadline = started + settings.limit;
  // The largest time point means "no press yet", which lets the first press go out as soon as a
  // window is known.
  auto next_enter = Clock::time_point::max();
  while (!x.clipboard_taken_at() && Clock::now() < deadline) {
    x.take_events_until(std::min(next_enter, deadline));
    const auto now = Clock::now();
    // The clipboard is checked again because the copy may have arrived during the wait above; a
    // further press would then add an unwanted draw.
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
    end_tree(pid, desktop);
    // Read after the processes have ended, so that their last messages are in the file.
    figures.failure += "; output: " + tail_of(output);
    return figures;
  }
  // Sampled before the clipboard is read, which may take up to 5 s and would otherwise fall
  // outside the period after input.
  const auto input_sample = testbed::sample_threads(subject_tree(pid, desktop));
  figures.startup_cpu_ms =
      testbed::cpu_seconds(subject_tree(pid, desktop)) * 1000;
  figures.window_ms = milliseconds(x.window_mapped_at() - started);
  figures.first_copy_ms = milliseconds(*x.clipboard_taken_at() - started);
  const auto copied = x.read_clipboard(5s);
  if (!copied || !copied->starts_with(prompt_opening)) {
    figures.failure = "the clipboard holds no prompt";
    end_tree(pid, desktop);
    return figures;
  }

  x.wait_for_clipboard_quiet(settings.copies_over, settings.limit);
  // The first copy is not a later one: 4 changes mean 3 queued presses that drew.
  figures.later_copies = x.clipboard_changes() - 1;
  std::this_thread::sleep_until(x.clipboard_last_taken_at() + settings.settle);
  // Memory is taken only after the queued draws and the settling time, from one list of processes
  // for all three figures.
  const auto tree = subject_tree(pid, desktop);
  figures.processes = static_cast<int>(tree.size());
  figures.pss_kib = testbed::pss_kib(tree);
  figures.own_pss_kib = testbed::own_pss_kib(tree);

  watch_idle(pid, desktop, *x.clipboard_taken_at(), input_sample, settings,
             figures);
  if (settings.one_draw_at_rest &&
      !watch_one_draw(pid, desktop, x, *x.clipboard_taken_at(), settings,
                      figures)) {
    figures.failure = "no copy after the press at rest";
    end_tree(pid, desktop);
    return figures;
  }
  end_tree(pid, desktop);
  if (!subject.probe.empty()) {
    // The log is read once the subject has ended. The two moments seen by the X observer are added
    // in the same unit, ms from `started`.
    figures.timeline = read_timeline(timeline_log, pid, started);
    figures.timeline["window_mapped"] = figures.window_ms;
    figures.timeline["clipboard"] = figures.first_copy_ms;
  }
  // Set only here, after the last step; the early returns leave a reason in `failure` instead.
  figures.ok = true;
  return figures;
}

} // namespace vortema::bench
