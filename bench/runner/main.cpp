// The benchmark runner: measures the app against the floor program (and the
// same page in a Chromium app window, and other builds of the app if given)
// in alternating rounds, times the page's own work in the web views, and
// prints the figures as Markdown.
//
//   vortema_bench --app PATH --floor PATH --page-timing PATH
//       [--chromium PATH]
//       [--variant NAME=APP [--variant-env NAME=VAR=VALUE]...
//                           [--variant-page-timing NAME=PATH]]...
//       [--floor-default-renderer] [--sway-script PATH]
//       [--probe LIBRARY] [--buses-script PATH]
//       [--rounds N] [--draws N] [--page-views N]
//       [--command TEXT] [--commit TEXT] [--out FILE]

#include "machine.h"
#include "page_run.h"
#include "report.h"
#include "subject_run.h"
#include "subjects.h"
#include "xvfb.h"

#include <sys/prctl.h>
#include <sys/resource.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>

namespace {

using namespace vortema::bench;

struct Options {
  std::string app, floor, page_timing, chromium, sway_script, out, probe,
      buses_script;
  std::string commit = "unknown";
  std::string command = "vortema_bench";
  std::vector<std::pair<std::string, std::string>> variants;
  std::vector<std::pair<std::string, std::string>> variant_page_timings;
  std::vector<std::pair<std::string, std::string>> variant_environments;
  bool floor_default_renderer = false;
  int rounds = 7;
  int draws = 1000;
  int page_views = 3;
};

// Splits at the first equals sign, so the value may hold more of them: "new=KEY=1" gives "new" and
// "KEY=1", and main calls this again on the second half to get "KEY" and "1". Text without an
// equals sign throws.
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
    else if (option == "--probe")
      o.probe = value;
    else if (option == "--buses-script")
      o.buses_script = value;
    else if (option == "--sway-script")
      o.sway_script = value;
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
    else if (option == "--commit")
      o.commit = value;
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

// Uses gmtime so that the time agrees with the UTC written in the format.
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
                 "%6.1f MiB  own %6.1f MiB\n",
                 what.c_str(), run.first_copy_ms, run.enter_presses,
                 run.later_copies, run.pss_kib / 1024.0,
                 run.own_pss_kib / 1024.0);
    std::fprintf(stderr,
                 "  %-24s after input: CPU %6.1f ms  wake-ups %5.1f/s;  at "
                 "rest: CPU %6.1f ms  wake-ups %5.1f/s\n",
                 "", run.input_cpu_ms, run.input_wakeups_per_s,
                 run.quiet_cpu_ms, run.quiet_wakeups_per_s);
    std::fprintf(stderr, "  %-24s busiest when idle: %s\n", "",
                 run.quiet_busiest.c_str());
    std::fprintf(stderr, "  %-24s most woken when idle: %s\n", "",
                 run.quiet_most_woken.c_str());
    if (!run.draw_quiet_most_woken.empty()) {
      std::fprintf(stderr,
                   "  %-24s after one draw at rest: CPU %6.1f ms  wake-ups "
                   "%5.1f/s; most woken: %s\n",
                   "", run.draw_quiet_cpu_ms, run.draw_quiet_wakeups_per_s,
                   run.draw_quiet_most_woken.c_str());
    }
  } else {
    std::fprintf(stderr, "  %-24s FAILED: %s\n", what.c_str(),
                 run.failure.c_str());
  }
}

} // namespace

int main(int argc, char **argv) try {
  const Options options = parse_options(argc, argv);
  // Processes that a subject detaches from itself stay in the runner's view.
  prctl(PR_SET_CHILD_SUBREAPER, 1);

  Report report;
  report.date = now_text();
  report.command = options.command;
  report.commit = options.commit;
  report.nice = "nice " + std::to_string(getpriority(PRIO_PROCESS, 0));
  report.machine = this_machine();
  report.load_before = load_average();

  // The subjects. The app and each variant are compared with the floor,
  // then the app with Chromium and with each variant.
  Subject app = app_subject("app", options.app);
  Subject floor = floor_subject(options.floor);
  // Their start-up steps (the report's timeline).
  app.probe = floor.probe = options.probe;
  // Both on a desktop with the caret's blinking off too; the floor's bare
  // view, blinking with the defaults, is what both are held against.
  const Subject app_steady = with_blinking_off(app);
  const Subject floor_steady = with_blinking_off(floor);
  std::vector<Subject> subjects = {app, app_steady, floor, floor_steady};
  report.comparisons.push_back({app.name, floor.name});
  report.comparisons.push_back({app_steady.name, floor.name});
  report.comparisons.push_back({floor_steady.name, floor.name});
  for (const auto &[name, path] : options.variants) {
    // The probe too, so that the app and its variants differ only in
    // their builds: the probe has an idle cost of its own.
    Subject variant = app_subject(name, path);
    variant.probe = options.probe;
    for (const auto &[variant_name, variable] : options.variant_environments) {
      if (variant_name == name) {
        const auto [key, value] = named(variable);
        variant.environment[key] = value;
      }
    }
    subjects.push_back(variant);
    report.comparisons.push_back({variant.name, floor.name});
  }
  if (options.floor_default_renderer) {
    subjects.push_back(floor_subject(options.floor, true));
  }
  if (!options.chromium.empty()) {
    subjects.push_back(chromium_subject(options.chromium));
    report.comparisons.push_back({app.name, subjects.back().name});
  }
  for (const auto &[name, path] : options.variants) {
    report.comparisons.push_back({app.name, name});
  }
  for (const auto &subject : subjects) {
    report.series.push_back({subject.name, {}});
  }
  // App, floor and Chromium in a desktop session's buses, once a round.
  std::vector<Subject> buses_subjects;
  if (!options.buses_script.empty()) {
    buses_subjects = {with_desktop_buses(app, options.buses_script),
                      with_desktop_buses(floor, options.buses_script)};
    if (!options.chromium.empty()) {
      buses_subjects.push_back(with_desktop_buses(
          chromium_subject(options.chromium), options.buses_script));
    }
    for (const auto &subject : buses_subjects) {
      report.buses_series.push_back({subject.name, {}});
    }
    report.buses_comparisons.push_back(
        {buses_subjects[0].name, buses_subjects[1].name});
    if (buses_subjects.size() > 2) {
      report.buses_comparisons.push_back(
          {buses_subjects[0].name, buses_subjects[2].name});
    }
  }
  // The same four as Wayland clients of a headless sway.
  std::vector<Subject> wayland_subjects;
  if (!options.sway_script.empty()) {
    wayland_subjects = {app, app_steady, floor, floor_steady};
    for (const auto &subject : wayland_subjects) {
      report.wayland_series.push_back({subject.name, {}});
    }
    report.wayland_comparisons = {{app.name, floor.name},
                                  {app_steady.name, floor.name},
                                  {floor_steady.name, floor.name}};
  }

  // The desktop buses' table has no figure after one draw at rest.
  RunSettings buses_settings = report.settings;
  buses_settings.one_draw_at_rest = false;
  const auto on_wayland = [&](const Subject &subject) {
    return measure_wayland_run(subject, report.settings, options.sway_script);
  };
  if (options.rounds > 0) {
    std::fprintf(stderr, "Warm-up round (not recorded)\n");
    for (const auto &subject : subjects) {
      progress(subject.name, measure_run(subject, report.settings));
    }
    for (const auto &subject : buses_subjects) {
      progress(subject.name, measure_run(subject, buses_settings));
    }
    for (const auto &subject : wayland_subjects) {
      progress(subject.name + " (Wayland)", on_wayland(subject));
    }
  }
  for (int round = 1; round <= options.rounds; ++round) {
    std::fprintf(stderr, "Round %d of %d\n", round, options.rounds);
    for (std::size_t i = 0; i < subjects.size(); ++i) {
      report.series[i].runs.push_back(
          measure_run(subjects[i], report.settings));
      progress(subjects[i].name, report.series[i].runs.back());
    }
    for (std::size_t i = 0; i < buses_subjects.size(); ++i) {
      report.buses_series[i].runs.push_back(
          measure_run(buses_subjects[i], buses_settings));
      progress(buses_subjects[i].name, report.buses_series[i].runs.back());
    }
    for (std::size_t i = 0; i < wayland_subjects.size(); ++i) {
      report.wayland_series[i].runs.push_back(on_wayland(wayland_subjects[i]));
      progress(wayland_subjects[i].name + " (Wayland)",
               report.wayland_series[i].runs.back());
    }
  }

  // The page timing programs: the app's own view, the floor's bare view,
  // and any variant build's view; the app's view is compared with each.
  struct PageProgram {
    std::string name, program, view;
  };
  const PageProgram app_view{"app's view", options.page_timing, "app"};
  const PageProgram floor_view{"floor's view", options.page_timing, "floor"};
  std::vector<PageProgram> programs = {app_view, floor_view};
  report.page_comparisons.push_back({app_view.name, floor_view.name});
  for (const auto &[name, path] : options.variant_page_timings) {
    programs.push_back({name + "'s view", path, "app"});
    report.page_comparisons.push_back({app_view.name, programs.back().name});
  }
  report.draws = options.draws;
  if (options.page_views > 0) {
    for (const auto &program : programs) {
      report.pages.push_back({program.name, {}});
    }
    vortema::testbed::Xvfb xvfb(1600, 1000);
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
    report.page_comparisons.clear();
  }
  report.load_after = load_average();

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
