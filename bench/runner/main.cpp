// The benchmark runner: measures the app against the floor program (and the
// same page in a Chromium app window, and other builds of the app if given)
// in alternating rounds, times the page's own work in the web views, and
// prints the figures as Markdown.
//
//   vortema_bench --app PATH --floor PATH --page-timing PATH
//       [--chromium PATH]
//       [--variant NAME=APP [--variant-env NAME=VAR=VALUE]...
//                           [--variant-page-timing NAME=PATH]]...
//       [--floor-default-renderer] [--rounds N] [--draws N] [--page-views N]
//       [--command TEXT] [--out FILE]

#include "fresh_home.h"
#include "report.h"
#include "subject_run.h"
#include "subjects.h"
#include "xvfb.h"

#include <glib.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>

namespace {

using namespace vortema::bench;

struct Options {
  std::string app, floor, page_timing, chromium, out;
  std::string command = "vortema_bench";
  std::vector<std::pair<std::string, std::string>> variants;
  std::vector<std::pair<std::string, std::string>> variant_page_timings;
  std::vector<std::pair<std::string, std::string>> variant_environments;
  bool floor_default_renderer = false;
  int rounds = 7;
  int draws = 1000;
  int page_views = 3;
};

std::pair<std::string, std::string> named(const std::string &value) {
  const auto equals = value.find('=');
  if (equals == std::string::npos) {
    throw std::runtime_error("expected NAME=PATH, got " + value);
  }
  return {value.substr(0, equals), value.substr(equals + 1)};
}

Options parse_options(int argc, char **argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--floor-default-renderer") {
      o.floor_default_renderer = true;
      continue;
    }
    if (i + 1 >= argc) {
      throw std::runtime_error(option + " needs a value");
    }
    const std::string value = argv[++i];
    if (option == "--app")
      o.app = value;
    else if (option == "--floor")
      o.floor = value;
    else if (option == "--page-timing")
      o.page_timing = value;
    else if (option == "--chromium")
      o.chromium = value;
    else if (option == "--variant")
      o.variants.push_back(named(value));
    else if (option == "--variant-env")
      o.variant_environments.push_back(named(value));
    else if (option == "--variant-page-timing")
      o.variant_page_timings.push_back(named(value));
    else if (option == "--rounds")
      o.rounds = std::stoi(value);
    else if (option == "--draws")
      o.draws = std::stoi(value);
    else if (option == "--page-views")
      o.page_views = std::stoi(value);
    else if (option == "--command")
      o.command = value;
    else if (option == "--out")
      o.out = value;
    else
      throw std::runtime_error("unknown option " + option);
  }
  if (o.app.empty() || o.floor.empty() || o.page_timing.empty()) {
    throw std::runtime_error("--app, --floor and --page-timing are needed");
  }
  return o;
}

std::string now_text() {
  const std::time_t now = std::time(nullptr);
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", std::gmtime(&now));
  return text;
}

void progress(const std::string &what, const RunFigures &run) {
  if (run.ok) {
    std::fprintf(stderr,
                 "  %-24s first copy %6.0f ms (%d presses, %d queued)  PSS "
                 "%6.1f MiB  idle CPU %6.1f ms  wake-ups %5.1f/s  own %6.1f "
                 "MiB\n",
                 what.c_str(), run.first_copy_ms, run.enter_presses,
                 run.later_copies, run.pss_kib / 1024.0, run.quiet_cpu_ms,
                 run.quiet_wakeups_per_s, run.own_pss_kib / 1024.0);
    std::fprintf(stderr, "  %-24s busiest when idle: %s\n", "",
                 run.quiet_busiest.c_str());
  } else {
    std::fprintf(stderr, "  %-24s FAILED: %s\n", what.c_str(),
                 run.failure.c_str());
  }
}

std::vector<double> numbers(std::istringstream &line) {
  std::vector<double> result;
  double value = 0;
  while (line >> value) {
    result.push_back(value);
  }
  return result;
}

// One page_timing process under the given display, its lines read back.
PageRun time_page(const std::string &program, const std::string &view,
                  int draws, const std::string &display) {
  WorkFolder work;
  // The floor's view gets the renderer the app chooses for itself, as the
  // floor program does in the rounds (subjects.h).
  std::vector<std::pair<std::string, std::string>> extra;
  if (view == "floor") {
    extra.emplace_back("WEBKIT_DISABLE_DMABUF_RENDERER", "1");
  }
  const auto environment = subject_environment(display, work.path(), extra);
  std::vector<const gchar *> env;
  for (const auto &variable : environment) {
    env.push_back(variable.c_str());
  }
  env.push_back(nullptr);
  const std::string count = std::to_string(draws);
  const gchar *argv[] = {program.c_str(), view.c_str(), count.c_str(), nullptr};
  gchar *out = nullptr;
  gint status = 0;
  const bool spawned = g_spawn_sync(
      nullptr, const_cast<gchar **>(argv), const_cast<gchar **>(env.data()),
      G_SPAWN_DEFAULT, nullptr, nullptr, &out, nullptr, &status, nullptr);
  if (!spawned || !g_spawn_check_wait_status(status, nullptr)) {
    g_free(out);
    throw std::runtime_error(program + " " + view + " failed");
  }
  PageRun run;
  std::istringstream lines(out);
  g_free(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string key;
    words >> key;
    if (key == "init") {
      words >> run.init_ms;
    } else if (key == "badge") {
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
  return run;
}

} // namespace

int main(int argc, char **argv) try {
  const Options options = parse_options(argc, argv);
  // Processes that a subject detaches from itself stay in the runner's view.
  prctl(PR_SET_CHILD_SUBREAPER, 1);

  Report report;
  report.date = now_text();
  report.command = options.command;
  report.nice = "nice " + std::to_string(getpriority(PRIO_PROCESS, 0));
  report.machine = this_machine();
  report.machine.load_before = load_average();

  std::vector<Subject> subjects = {
      app_subject("app", options.app),
      floor_subject(options.floor),
  };
  for (const auto &[name, path] : options.variants) {
    subjects.push_back(app_subject(name, path));
    for (const auto &[variant, variable] : options.variant_environments) {
      if (variant == name) {
        subjects.back().environment.push_back(named(variable));
      }
    }
    report.comparisons.emplace_back(subjects.size() - 1, 1);
  }
  if (options.floor_default_renderer) {
    subjects.push_back(floor_subject(options.floor, true));
  }
  report.comparisons.insert(report.comparisons.begin(), {0, 1});
  if (!options.chromium.empty()) {
    subjects.push_back(chromium_subject(options.chromium));
    report.comparisons.emplace_back(0, subjects.size() - 1);
  }
  for (std::size_t i = 0; i < options.variants.size(); ++i) {
    report.comparisons.emplace_back(0, 2 + i);
  }
  for (const auto &subject : subjects) {
    report.series.push_back({subject.name, {}});
  }

  if (options.rounds > 0) {
    std::fprintf(stderr, "Warm-up round (not recorded)\n");
    for (const auto &subject : subjects) {
      progress(subject.name, measure_run(subject, report.settings));
    }
  }
  for (int round = 1; round <= options.rounds; ++round) {
    std::fprintf(stderr, "Round %d of %d\n", round, options.rounds);
    for (std::size_t i = 0; i < subjects.size(); ++i) {
      report.series[i].runs.push_back(
          measure_run(subjects[i], report.settings));
      progress(subjects[i].name, report.series[i].runs.back());
    }
  }

  // The page timing programs: the app's own view, the floor's bare view,
  // and any variant build's view.
  struct PageProgram {
    std::string name, program, view;
  };
  std::vector<PageProgram> programs = {
      {"app's view", options.page_timing, "app"},
      {"floor's view", options.page_timing, "floor"},
  };
  report.page_comparisons.emplace_back(0, 1);
  for (const auto &[name, path] : options.variant_page_timings) {
    programs.push_back({name + "'s view", path, "app"});
    report.page_comparisons.emplace_back(0, programs.size() - 1);
  }
  report.draws = options.draws;
  for (const auto &program : programs) {
    report.pages.push_back({program.name, {}});
  }
  if (options.page_views > 0) {
    vortema::testing::Xvfb xvfb(1600, 1000);
    for (int i = 1; i <= options.page_views; ++i) {
      std::fprintf(stderr, "Page timing, round %d of %d\n", i,
                   options.page_views);
      for (std::size_t p = 0; p < programs.size(); ++p) {
        report.pages[p].runs.push_back(
            time_page(programs[p].program, programs[p].view, options.draws,
                      xvfb.display()));
      }
    }
  } else {
    report.pages.clear();
    report.page_comparisons.clear();
  }
  report.machine.load_after = load_average();

  const std::string text = markdown(report);
  std::cout << text;
  if (!options.out.empty()) {
    std::ofstream(options.out) << text;
  }
  return 0;
} catch (const std::exception &error) {
  std::fprintf(stderr, "vortema_bench: %s\n", error.what());
  return 1;
}
