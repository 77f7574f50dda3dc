/*
 * Runs the page timing program as a child process and sorts its output lines into a PageRun by
 * their first word. Lines with an unknown key are skipped.
 */
#include "page_run.h"

#include "child_process.h"
#include "fresh_home.h"

#include <sstream>
#include <stdexcept>

namespace vortema::bench {
namespace {

// Continues where the caller stopped, after the key, and ends at the end of the line or at the
// first word that is not a number.
std::vector<double> numbers(std::istringstream &line) {
  std::vector<double> result;
  double value = 0;
  while (line >> value) {
    result.push_back(value);
  }
  return result;
}

} // namespace

PageRun time_page(const std::string &program, const std::string &view,
                  int draws, const std::string &display) {
  WorkFolder work;
  // The floor's view gets the renderer the app chooses for itself, as the
  // floor program does in the rounds (subjects.h).
  testbed::EnvironmentChanges extra;
  if (view == "floor") {
    extra.emplace("WEBKIT_DISABLE_DMABUF_RENDERER", "1");
  }
  testbed::ChildProcess timing(
      {.argv = {program, view, std::to_string(draws)},
       .environment = subject_environment(display, work.path(), extra),
       .flags = G_SUBPROCESS_FLAGS_STDOUT_PIPE});
  PageRun run;
  // The output is read to its end before the wait for the exit, so the child cannot block on a
  // full pipe.
  while (const auto line = timing.read_line()) {
    std::istringstream words(*line);
    std::string key;
    words >> key;
    if (key == "init") {
      words >> run.init_ms;
    } else if (key == "badge") {
      // The badge may contain spaces, so the rest of the line is taken whole once the separating
      // blank is skipped.
      words >> std::ws;
      std::getline(words, run.badge);
    } else if (key == "at_rest") {
      run.at_rest = numbers(words);
    } else if (key == "layout") {
      run.layout = numbers(words);
    } else if (key == "back_to_back") {
      run.back_to_back = numbers(words);
    }
  }
  if (timing.wait_for_exit(std::chrono::minutes(1)) != 0) {
    throw std::runtime_error(program + " " + view + " failed");
  }
  return run;
}

} // namespace vortema::bench
