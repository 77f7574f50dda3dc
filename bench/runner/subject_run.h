#pragma once

#include "subjects.h"

#include <chrono>
#include <string>

namespace vortema::bench {

struct RunSettings {
  // Between Enter presses while the first one has not taken yet.
  std::chrono::milliseconds enter_interval{20};
  // Enter presses sent before the page could take them may have queued up
  // and draw one after the other once it can: the clipboard must keep its
  // owner this long before the subject counts as settling.
  std::chrono::milliseconds copies_over{1000};
  // From the last copy to the memory sample and the start of the quiet
  // period: the toast has gone and the page is at rest.
  std::chrono::milliseconds settle{3000};
  std::chrono::milliseconds quiet{10000};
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
  double quiet_cpu_ms = 0;        // whole tree, over the quiet period
  double quiet_wakeups_per_s = 0; // voluntary context switches, all threads
  std::string quiet_busiest;      // the busiest threads then
};

// Starts the subject under a private X server, in a fresh home folder, with
// no session bus; presses Enter in its window as soon as the window exists,
// again and again until the clipboard holds a prompt; then samples memory
// and watches the untouched window for the quiet period; then ends every
// process of the subject.
RunFigures measure_run(const Subject &subject, const RunSettings &settings);

} // namespace vortema::bench
