#include "fresh_home.h"
#include "idle_cost.h"
#include "poll_until.h"
#include "process_usage.h"
#include "subject_process.h"
#include "subject_run.h"
#include "sway_session.h"

#include <algorithm>
#include <mutex>
#include <thread>

namespace vortema::bench {
using namespace std::chrono_literals;

namespace {

double milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

// The output of a watching program of the session, each line timed as it
// arrives.
class TimedLines {
public:
  TimedLines(const std::vector<std::string> &argv,
             const testbed::EnvironmentChanges &environment)
      : process_(testbed::ChildSetup{
            .argv = argv,
            .environment = environment,
            .flags = GSubprocessFlags(G_SUBPROCESS_FLAGS_STDOUT_PIPE |
                                      G_SUBPROCESS_FLAGS_STDERR_SILENCE)}),
        reader_([this] {
          while (const auto line = process_.read_line()) {
            const std::lock_guard lock(mutex_);
            lines_.emplace_back(Clock::now(), *line);
          }
        }) {}
  ~TimedLines() { stop(); }
  TimedLines(const TimedLines &) = delete;
  TimedLines &operator=(const TimedLines &) = delete;
  TimedLines(TimedLines &&) = delete;
  TimedLines &operator=(TimedLines &&) = delete;

  // When the first line from `from` on that holds `text` arrived.
  std::optional<Clock::time_point> first(const std::string &text,
                                         Clock::time_point from) const {
    const std::lock_guard lock(mutex_);
    for (const auto &[at, line] : lines_) {
      if (at >= from && line.find(text) != std::string::npos) {
        return at;
      }
    }
    return std::nullopt;
  }
  // Ends the program, so that it no longer counts among the runner's
  // processes.
  void stop() {
    if (reader_.joinable()) {
      process_.stop();
      reader_.join();
    }
  }

private:
  testbed::ChildProcess process_;
  mutable std::mutex mutex_;
  std::vector<std::pair<Clock::time_point, std::string>> lines_;
  std::thread reader_;
};

// wtype loses the first keys of a call while its keyboard is new.
constexpr auto keyboard_ready = 300ms;

// One virtual keyboard for the whole start: Enter every `interval` for
// `limit`.
std::vector<std::string> enter_presses(std::chrono::milliseconds interval,
                                       std::chrono::milliseconds limit) {
  std::vector<std::string> argv = {"wtype", "-s",
                                   std::to_string(keyboard_ready.count())};
  for (auto spent = 0ms; spent < limit; spent += interval) {
    for (const char *word : {"-k", "Return", "-s"}) {
      argv.emplace_back(word);
    }
    argv.push_back(std::to_string(interval.count()));
  }
  return argv;
}

} // namespace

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
  const auto client = sway.wayland_client();
  auto environment = subject_environment("", work.path(), subject.environment);
  for (const auto &[name, value] : client) {
    environment[name] = value;
  }
  // Sway's window events, and the clipboard's changes as a clipboard
  // manager sees them (through the data-control protocol, without focus).
  TimedLines windows({"swaymsg", "-r", "-m", "-t", "subscribe", "[\"window\"]"},
                     client);
  TimedLines copies({"wl-paste", "--no-newline", "--watch", "echo", "copied"},
                    client);
  // Both connected; what the watcher says of the empty clipboard is no copy.
  std::this_thread::sleep_for(300ms);

  const auto output = work.path() / "output.log";
  const auto started = Clock::now();
  const testbed::ChildProcess process(
      subject_setup(subject.command(work.path()), environment, output));
  const pid_t pid = process.pid();
  // Presses before the window has the focus go nowhere.
  std::optional<testbed::ChildProcess> keyboard(testbed::ChildSetup{
      .argv = enter_presses(settings.enter_interval, settings.limit),
      .environment = client,
      .flags = G_SUBPROCESS_FLAGS_STDERR_SILENCE});
  const int desktop = sway.pid();
  const auto fail = [&](const std::string &why) {
    keyboard.reset();
    windows.stop();
    copies.stop();
    end_tree(pid, desktop);
    figures.failure = why + "; output: " + tail_of(output);
    return figures;
  };

  std::optional<Clock::time_point> copied_at;
  testbed::poll_until(
      [&] { return (copied_at = copies.first("copied", started)).has_value(); },
      settings.limit, 2ms);
  keyboard.reset();
  const auto window_at = windows.first("\"new\"", started);
  windows.stop();
  copies.stop();
  if (!window_at) {
    return fail("no window within the limit");
  }
  if (!copied_at) {
    return fail("no copy within the limit");
  }
  const auto input = *copied_at;
  const auto at_input = testbed::sample_threads(subject_tree(pid, desktop));
  figures.window_ms = milliseconds(*window_at - started);
  figures.first_copy_ms = milliseconds(*copied_at - started);
  // The presses sent from the window's showing to the copy, by the
  // keyboard's schedule.
  const auto first_press = std::max(*window_at, started + keyboard_ready);
  figures.enter_presses =
      1 +
      static_cast<int>(std::max(0.0, milliseconds(input - first_press)) /
                       static_cast<double>(settings.enter_interval.count()));
  if (!sway.clipboard().output.starts_with(prompt_opening)) {
    return fail("the clipboard holds no prompt");
  }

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
