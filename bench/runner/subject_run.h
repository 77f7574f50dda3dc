#pragma once

#include "process_usage.h"
#include "subjects.h"

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>

namespace vortema::bench {

struct RunSettings {
  // Between Enter presses while the first one has not taken yet.
  std::chrono::milliseconds enter_interval{20};
  // Enter presses sent before the page could take them may have queued up
  // and draw one after the other once it can: the clipboard must keep its
  // owner this long before the subject counts as settling.
  std::chrono::milliseconds copies_over{1000};
  // From the last copy to the memory sample: the toast has gone and the
  // page is at rest.
  std::chrono::milliseconds settle{3000};
  // The cost just after input, while the caret blinks, is measured from the
  // first copy (the last press) for this long; the cost at rest, once a
  // caret has had time to stop blinking, from `rest_from` after it for
  // `quiet`.
  std::chrono::milliseconds after_input{10000};
  std::chrono::milliseconds rest_from{12000};
  std::chrono::milliseconds quiet{10000};
  // Then one press of Enter this long after the first copy, once the start's
  // queued draws and the garbage collection they lead to have passed, and
  // the quiet period after that one draw (from `rest_from` for `quiet`): what
  // the window costs at rest after a user's single draw.
  bool one_draw_at_rest = true;
  std::chrono::milliseconds one_draw_after{30000};
  // For the first copy, from exec.
  std::chrono::milliseconds limit{30000};
};

// What one start of a subject showed.
struct RunFigures {
  bool ok = false;
  std::string failure;
  double window_ms = 0;      // exec to the window mapped
  double first_copy_ms = 0;  // exec to the clipboard taken by the subject
  double startup_cpu_ms = 0; // CPU time of the whole tree by then
  int enter_presses = 0;
  // Presses that had queued up in the subject and drew after the first.
  int later_copies = 0;
  long pss_kib = 0;               // whole tree, after the first draw
  long own_pss_kib = 0;           // its anonymous and shared-memory part
  int processes = 0;              // in the tree then
  double input_cpu_ms = 0;        // whole tree, just after input
  double input_wakeups_per_s = 0; // voluntary context switches, all threads
  double quiet_cpu_ms = 0;        // whole tree, over the quiet period
  double quiet_wakeups_per_s = 0; // voluntary context switches, all threads
  std::string quiet_busiest;      // the busiest threads then
  std::string quiet_most_woken;   // the threads woken most often then
  double draw_quiet_cpu_ms = 0;   // the same after one draw at rest
  double draw_quiet_wakeups_per_s = 0;
  std::string draw_quiet_most_woken;
  // Start-up steps in ms from exec (timeline.h), with the probe.
  std::map<std::string, double> timeline;
};

// Starts the subject under a private X server, in a fresh home folder, with
// no session bus; presses Enter in its window as soon as the window exists,
// again and again until the clipboard holds a prompt; then samples memory
// and watches the untouched window just after input and, later, for the
// quiet period, and (if the settings ask) the quiet period after one more
// draw at rest; then ends every process of the subject.
RunFigures measure_run(const Subject &subject, const RunSettings &settings);

} // namespace vortema::bench

namespace vortema::bench {

using Clock = std::chrono::steady_clock;

// Watches the subject's untouched window after the last input at `input`
// (`at_input` sampled then): its cost over the first seconds, and over the
// quiet period that starts later; into `figures`. `desktop` as for
// subject_tree().
void watch_idle(pid_t pid, int desktop, Clock::time_point input,
                const testbed::ThreadSample &at_input,
                const RunSettings &settings, RunFigures &figures);

// The same run as measure_run() with the subject as a Wayland client of a
// private headless sway session (started by `sway_script`, the one of the
// Wayland tests): Enter pressed through a virtual keyboard (wtype) every
// 20 ms from the start, which reaches the window once it has the focus,
// until the clipboard changes; then checked to hold a prompt (wl-paste). The
// window's and the first copy's times come from sway's window events and the
// clipboard's changes as a clipboard watcher sees them.
RunFigures measure_wayland_run(const Subject &subject,
                               const RunSettings &settings,
                               const std::string &sway_script);

} // namespace vortema::bench
