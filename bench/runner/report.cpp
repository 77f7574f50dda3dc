#include "report.h"

#include "stats.h"

#include <glib.h>
#include <sys/utsname.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace vortema::bench {
namespace {

std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string ratio_text(double value) {
  return value > 0 ? fixed(value, 3) : "–";
}

using Figure = std::function<double(const RunFigures &)>;

struct Row {
  const char *label;
  Figure figure;
  int decimals;
};

const std::vector<Row> &rows() {
  static const std::vector<Row> all = {
      {"Window mapped (ms from exec)", [](auto &f) { return f.window_ms; }, 0},
      {"**Time to first copy** (ms from exec)",
       [](auto &f) { return f.first_copy_ms; }, 0},
      {"CPU time to first copy, whole tree (ms)",
       [](auto &f) { return f.startup_cpu_ms; }, 0},
      {"Enter presses until one took",
       [](auto &f) { return double(f.enter_presses); }, 0},
      {"Queued presses that drew after the first copy",
       [](auto &f) { return double(f.later_copies); }, 0},
      {"**Memory**: total PSS of the tree (MiB)",
       [](auto &f) { return double(f.pss_kib) / 1024; }, 1},
      {"Memory: own part of that PSS, without mapped files (MiB)",
       [](auto &f) { return double(f.own_pss_kib) / 1024; }, 1},
      {"Processes in the tree", [](auto &f) { return double(f.processes); }, 0},
      {"**Idle CPU** over the quiet period (ms)",
       [](auto &f) { return f.quiet_cpu_ms; }, 1},
      {"Idle wake-ups (voluntary switches/s, all threads)",
       [](auto &f) { return f.quiet_wakeups_per_s; }, 1},
  };
  return all;
}

// Only rounds where both runs succeeded count towards a ratio.
std::vector<double> paired_ratios(const Series &a, const Series &b,
                                  const Figure &figure) {
  std::vector<double> result;
  for (std::size_t i = 0; i < std::min(a.runs.size(), b.runs.size()); ++i) {
    if (a.runs[i].ok && b.runs[i].ok && figure(b.runs[i]) > 0) {
      result.push_back(figure(a.runs[i]) / figure(b.runs[i]));
    }
  }
  return result;
}

double ok_median(const Series &series, const Figure &figure) {
  std::vector<double> result;
  for (const auto &run : series.runs) {
    if (run.ok) {
      result.push_back(figure(run));
    }
  }
  return median(result);
}

std::string command_output(const std::string &command) {
  gchar *out = nullptr;
  if (!g_spawn_command_line_sync(command.c_str(), &out, nullptr, nullptr,
                                 nullptr)) {
    return "";
  }
  std::string text = out != nullptr ? out : "";
  g_free(out);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) {
    text.pop_back();
  }
  return text;
}

using PageFigure = std::function<double(const PageSeries &)>;

std::vector<double> pooled(const PageSeries &series,
                           std::vector<double> PageRun::*times) {
  std::vector<double> all;
  for (const auto &run : series.runs) {
    all.insert(all.end(), (run.*times).begin(), (run.*times).end());
  }
  return all;
}

std::vector<double> inits(const PageSeries &series) {
  std::vector<double> all;
  for (const auto &run : series.runs) {
    all.push_back(run.init_ms);
  }
  return all;
}

void header(std::ostringstream &md, const std::string &first,
            const std::vector<std::string> &columns) {
  md << "| " << first << " |";
  for (const auto &column : columns) {
    md << " " << column << " |";
  }
  md << "\n|---|";
  for (std::size_t i = 0; i < columns.size(); ++i) {
    md << "---:|";
  }
  md << "\n";
}

void describe(std::ostringstream &md, const Report &r) {
  const auto quiet_s = std::chrono::duration<double>(r.settings.quiet).count();
  md << "Run of " << r.date << ": `" << r.command << "`\n\n";
  md << "- Machine: " << r.machine.cpu << ", " << r.machine.cores << " cores; "
     << r.machine.kernel << "\n";
  md << "- Packages:";
  for (const auto &package : r.machine.packages) {
    md << " " << package << ";";
  }
  md << "\n- Load average (1, 5, 15 min) before: " << r.machine.load_before
     << "; after: " << r.machine.load_after
     << "; scheduling priority: " << r.nice << "\n";
  md << "- " << (r.series.empty() ? 0 : r.series.front().runs.size())
     << " rounds, each `";
  for (std::size_t i = 0; i < r.series.size(); ++i) {
    md << (i > 0 ? ", " : "") << r.series[i].name;
  }
  md << "` in that order, after one unrecorded warm-up round. Every start "
        "on a fresh Xvfb with a fresh home and no session bus; Enter "
        "pressed every "
     << r.settings.enter_interval.count()
     << " ms from the window's mapping until the clipboard changes owner "
        "(then checked to hold a prompt); presses that queued up and draw "
        "later are waited out (no copy for "
     << r.settings.copies_over.count() << " ms); memory sampled "
     << r.settings.settle.count()
     << " ms after the last copy; the quiet period of " << fixed(quiet_s, 0)
     << " s follows at once, window untouched.\n\n";
}

void summary(std::ostringstream &md, const Report &r) {
  std::vector<std::string> columns;
  for (const auto &series : r.series) {
    columns.push_back(series.name);
  }
  for (const auto &[a, b] : r.comparisons) {
    columns.push_back(r.series[a].name + " ÷ " + r.series[b].name);
  }
  md << "Medians; each ratio is the median of the round-by-round ratios.\n\n";
  header(md, "Figure", columns);
  for (const auto &row : rows()) {
    md << "| " << row.label << " |";
    for (const auto &series : r.series) {
      md << " " << fixed(ok_median(series, row.figure), row.decimals) << " |";
    }
    for (const auto &[a, b] : r.comparisons) {
      md << " "
         << ratio_text(
                median(paired_ratios(r.series[a], r.series[b], row.figure)))
         << " |";
    }
    md << "\n";
  }
}

void page_summary(std::ostringstream &md, const Report &r) {
  if (r.pages.empty()) {
    return;
  }
  md << "\nIn the page: " << r.pages.front().runs.size()
     << " fresh views of each kind, taken in turn, each in a 1320 × 860 "
        "window. `init` is timed as the page runs it on load. Then "
     << r.draws << " draws with everything on (badge after the last: "
     << (r.pages.front().runs.empty() ? "–"
                                      : r.pages.front().runs.front().badge)
     << "), each `doRandomize()` call timed with the page at rest (after a "
        "rendering update), and the layout the draw leaves for the next "
        "frame timed on its own right after; then "
     << r.draws
     << " calls back to back, where each call also lays out the previous "
        "draw. Times in ms with a stopwatch finer than WebKit's 1 ms "
        "`performance.now()` steps (page_timing.cpp); medians and p99 over "
        "all draws of all views.\n\n";
  std::vector<std::string> columns;
  for (const auto &page : r.pages) {
    columns.push_back(page.name);
  }
  for (const auto &[a, b] : r.page_comparisons) {
    columns.push_back(r.pages[a].name + " ÷ " + r.pages[b].name);
  }
  header(md, "Figure (ms)", columns);
  const std::pair<const char *, PageFigure> figures[] = {
      {"`init`, median of views",
       [](const PageSeries &p) { return median(inits(p)); }},
      {"**`doRandomize` median**, at rest",
       [](const PageSeries &p) {
         return median(pooled(p, &PageRun::at_rest));
       }},
      {"**`doRandomize` p99**, at rest",
       [](const PageSeries &p) {
         return percentile(pooled(p, &PageRun::at_rest), 99);
       }},
      {"layout left by a draw, median",
       [](const PageSeries &p) { return median(pooled(p, &PageRun::layout)); }},
      {"layout left by a draw, p99",
       [](const PageSeries &p) {
         return percentile(pooled(p, &PageRun::layout), 99);
       }},
      {"`doRandomize` median, back to back",
       [](const PageSeries &p) {
         return median(pooled(p, &PageRun::back_to_back));
       }},
      {"`doRandomize` p99, back to back",
       [](const PageSeries &p) {
         return percentile(pooled(p, &PageRun::back_to_back), 99);
       }},
  };
  for (const auto &[label, figure] : figures) {
    md << "| " << label << " |";
    for (const auto &page : r.pages) {
      md << " " << fixed(figure(page), 3) << " |";
    }
    for (const auto &[a, b] : r.page_comparisons) {
      const double under = figure(r.pages[b]);
      md << " " << ratio_text(under > 0 ? figure(r.pages[a]) / under : 0)
         << " |";
    }
    md << "\n";
  }
}

void rounds(std::ostringstream &md, const Report &r) {
  const Row *chosen[] = {&rows()[1], &rows()[5], &rows()[6], &rows()[8]};
  for (const Row *row : chosen) {
    md << "\n" << row->label << ", round by round:\n\n";
    std::vector<std::string> columns;
    for (const auto &series : r.series) {
      columns.push_back(series.name);
    }
    for (const auto &[a, b] : r.comparisons) {
      columns.push_back(r.series[a].name + " ÷ " + r.series[b].name);
    }
    header(md, "Round", columns);
    const std::size_t count = r.series.front().runs.size();
    for (std::size_t i = 0; i < count; ++i) {
      md << "| " << i + 1 << " |";
      for (const auto &series : r.series) {
        const auto &run = series.runs[i];
        md << " "
           << (run.ok ? fixed(row->figure(run), row->decimals) : "failed")
           << " |";
      }
      for (const auto &[a, b] : r.comparisons) {
        const auto &x = r.series[a].runs[i];
        const auto &y = r.series[b].runs[i];
        md << " "
           << (x.ok && y.ok && row->figure(y) > 0
                   ? ratio_text(row->figure(x) / row->figure(y))
                   : "–")
           << " |";
      }
      md << "\n";
    }
  }
  for (const auto &series : r.series) {
    for (std::size_t i = 0; i < series.runs.size(); ++i) {
      if (!series.runs[i].ok) {
        md << "\n- " << series.name << ", round " << i + 1
           << " failed: " << series.runs[i].failure << "\n";
      }
    }
  }
}

void page_views(std::ostringstream &md, const Report &r) {
  if (r.pages.empty()) {
    return;
  }
  md << "\nIn the page, view by view (`init`; `doRandomize` at rest, median "
        "and p99):\n\n";
  std::vector<std::string> columns;
  for (const auto &page : r.pages) {
    for (const char *what : {" init", " median", " p99"}) {
      columns.push_back(page.name + what);
    }
  }
  header(md, "View", columns);
  for (std::size_t i = 0; i < r.pages.front().runs.size(); ++i) {
    md << "| " << i + 1 << " |";
    for (const auto &page : r.pages) {
      const auto &run = page.runs[i];
      md << " " << fixed(run.init_ms, 2) << " | "
         << fixed(median(run.at_rest), 3) << " | "
         << fixed(percentile(run.at_rest, 99), 3) << " |";
    }
    md << "\n";
  }
}

} // namespace

std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

Machine this_machine() {
  Machine machine;
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.starts_with("model name")) {
      machine.cpu = line.substr(line.find(':') + 2);
      break;
    }
  }
  machine.cores = std::thread::hardware_concurrency();
  utsname names{};
  uname(&names);
  machine.kernel =
      std::string(names.sysname) + " " + names.release + " " + names.machine;
  for (const char *package : {"libgtk-3-0", "libwebkit2gtk-4.1-0", "chromium",
                              "xvfb", "libgl1-mesa-dri"}) {
    const auto version =
        command_output(std::string("dpkg-query -W -f=${Version} ") + package);
    machine.packages.push_back(std::string(package) + " " +
                               (version.empty() ? "(not installed)" : version));
  }
  return machine;
}

std::string markdown(const Report &r) {
  std::ostringstream md;
  describe(md, r);
  summary(md, r);
  page_summary(md, r);
  rounds(md, r);
  page_views(md, r);
  return md.str();
}

} // namespace vortema::bench
