/*
 * Turns a filled Report into one Markdown text; nothing is measured here. The tables are driven by
 * small constant descriptors (Row, PageRow, Step, Span) that pair a label with the way to get its
 * figure out of a run, so a new figure is mostly a new descriptor. The section writers append to
 * one shared string stream in the order markdown() calls them, and sections for optional
 * measurements write nothing when their series are empty. Shared helpers build column names,
 * medians and ratios. A failed run keeps its place in the series, because the index of a run is
 * its round.
 */
#include "report.h"

#include "app_identity.h"
#include "stats.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace vortema::bench {
namespace {

// The buffer bounds the text: snprintf cuts off what does not fit in 63 characters and still ends
// the string. The decimals are padded, so fixed(2, 3) gives "2.000" and the figures of a row line
// up.
std::string fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Zero stands for "no ratio" here: median() returns 0 for an empty list, so a comparison without a
// single usable round comes out as a dash instead of "0.000".
std::string ratio_text(double value) {
  return value > 0 ? fixed(value, 3) : "–";
}

// One figure of a subject's run, as a table row.
struct Row {
  // Written into the table cell as it stands, so it may carry Markdown such as the bold marks, but
  // a "|" in it would split the cell.
  const char *label;
  // Takes the figure from one run, already in the unit the label names. It returns a double even
  // for counts, so that medians and ratios work alike for each row.
  std::function<double(const RunFigures &)> figure;
  // Digits after the point for the medians and the single rounds; ratios have three whatever this
  // says.
  int decimals;
};

// The rows are separate named objects because several tables pick from them by address, each with
// its own selection and order.
const Row window_mapped{"Window mapped (ms from exec)",
                        [](auto &f) { return f.window_ms; }, 0};
const Row first_copy{"**Time to first copy** (ms from exec)",
                     [](auto &f) { return f.first_copy_ms; }, 0};
const Row startup_cpu{"CPU time to first copy, whole tree (ms)",
                      [](auto &f) { return f.startup_cpu_ms; }, 0};
const Row enter_presses{"Enter presses until one took",
                        [](auto &f) { return double(f.enter_presses); }, 0};
const Row queued_presses{"Queued presses that drew after the first copy",
                         [](auto &f) { return double(f.later_copies); }, 0};
// The run holds KiB and the label promises MiB, hence the division: 51200 KiB is printed as 50.0.
const Row memory{"**Memory**: total PSS of the tree (MiB)",
                 [](auto &f) { return double(f.pss_kib) / 1024; }, 1};
const Row own_memory{
    "Memory: own share of that PSS, without mapped files (MiB)",
    [](auto &f) { return double(f.own_pss_kib) / 1024; }, 1};
const Row processes{"Processes in the tree",
                    [](auto &f) { return double(f.processes); }, 0};
const Row input_cpu{"CPU over the first 10 s after input, whole tree (ms)",
                    [](auto &f) { return f.input_cpu_ms; }, 1};
const Row input_wakeups{"Wake-ups over the first 10 s after input (/s)",
                        [](auto &f) { return f.input_wakeups_per_s; }, 1};
const Row idle_cpu{"**Idle CPU** from 12 s after input, over 10 s (ms)",
                   [](auto &f) { return f.quiet_cpu_ms; }, 1};
const Row idle_wakeups{
    "**Idle wake-ups** then (voluntary switches/s, all threads)",
    [](auto &f) { return f.quiet_wakeups_per_s; }, 1};

const Row draw_idle_cpu{
    "**Idle CPU** from 12 s after one draw at rest, over 10 s (ms)",
    [](auto &f) { return f.draw_quiet_cpu_ms; }, 1};
const Row draw_idle_wakeups{
    "**Idle wake-ups** after one draw at rest (voluntary switches/s, all "
    "threads)",
    [](auto &f) { return f.draw_quiet_wakeups_per_s; }, 1};

// The order here is the order of the rows in the main table. The pointers refer to constants of
// this file, so they stay valid for the whole program.
const Row *const summary_rows[] = {
    &window_mapped,  &first_copy,       &startup_cpu, &enter_presses,
    &queued_presses, &memory,           &own_memory,  &processes,
    &input_cpu,      &input_wakeups,    &idle_cpu,    &idle_wakeups,
    &draw_idle_cpu,  &draw_idle_wakeups};
// A shorter selection, since each row listed here becomes a full table of its own with one line
// per round.
const Row *const round_by_round_rows[] = {
    &first_copy, &memory,       &own_memory,    &input_cpu,
    &idle_cpu,   &idle_wakeups, &draw_idle_cpu, &draw_idle_wakeups};

// One figure over all the runs of a kind of view, as a table row.
struct PageRow {
  const char *label;
  std::function<double(const PageSeries &)> figure;
};

// Joins the draws of all views into one list, with `times` choosing which of PageRun's vectors to
// read. Each draw thus weighs the same, whichever view it came from: 3 views of 100 draws give 300
// values, and the median and p99 are taken over those 300 and not over three per-view results.
std::vector<double> pooled(const PageSeries &series,
                           std::vector<double> PageRun::*times) {
  std::vector<double> all;
  for (const auto &run : series.runs) {
    all.insert(all.end(), (run.*times).begin(), (run.*times).end());
  }
  return all;
}

// A view runs `init` once, so there is one value per view and no vector that pooled() could read.
std::vector<double> inits(const PageSeries &series) {
  std::vector<double> all;
  for (const auto &run : series.runs) {
    all.push_back(run.init_ms);
  }
  return all;
}

// The figures are worked out afresh from the raw times on each call. The p99 is by nearest rank,
// so it is a time that was really measured: of 300 pooled draws it is the 297th in rising order.
const PageRow page_rows[] = {
    {"`init`, median of views",
     [](const PageSeries &p) { return median(inits(p)); }},
    {"**`doRandomize` median**, at rest",
     [](const PageSeries &p) { return median(pooled(p, &PageRun::at_rest)); }},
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

// The series of that name.
template <typename SeriesKind>
const SeriesKind &named(const std::vector<SeriesKind> &all,
                        const std::string &name) {
  // The result refers to an element of `all`, so it is valid only as long as that vector lives and
  // is not changed. If two series share a name, the first one is taken.
  const auto found = std::find_if(
      all.begin(), all.end(), [&](const auto &s) { return s.name == name; });
  // A comparison that names an unknown series ends the whole report with an exception, so a
  // misspelt name cannot turn into an empty or wrong column.
  if (found == all.end()) {
    throw std::runtime_error("no series named " + name);
  }
  return *found;
}

// A table's columns: one per series, then one per comparison.
template <typename SeriesKind>
std::vector<std::string> columns(const std::vector<SeriesKind> &all,
                                 const std::vector<Comparison> &comparisons) {
  // The loops that fill the cells must go through the series first and the comparisons second, as
  // here, or the figures end up under the wrong headings.
  std::vector<std::string> names;
  for (const auto &series : all) {
    names.push_back(series.name);
  }
  for (const auto &c : comparisons) {
    names.push_back(c.over + " ÷ " + c.under);
  }
  return names;
}

// Only rounds where both runs succeeded count towards a ratio.
std::vector<double> paired_ratios(const Series &a, const Series &b,
                                  const Row &row) {
  // Run i of both series belongs to the same round, so each ratio compares two runs made close
  // together. If one series is shorter, its missing rounds are left out. With 200 and 300 over 100
  // and 200 the ratios are 2 and 1.5, whose median is 1.75.
  std::vector<double> result;
  for (std::size_t i = 0; i < std::min(a.runs.size(), b.runs.size()); ++i) {
    // The divisor must be above 0 as well: a count or a CPU time can be nought in a run that
    // succeeded.
    if (a.runs[i].ok && b.runs[i].ok && row.figure(b.runs[i]) > 0) {
      result.push_back(row.figure(a.runs[i]) / row.figure(b.runs[i]));
    }
  }
  return result;
}

// Failed runs are skipped because their figures may be unset or half filled. If no run succeeded
// the result is 0, which also makes figure_table put a dash in each ratio over this series.
double ok_median(const Series &series, const Row &row) {
  std::vector<double> result;
  for (const auto &run : series.runs) {
    if (run.ok) {
      result.push_back(row.figure(run));
    }
  }
  return median(result);
}

// Writes the heading line and the rule below it. The first column keeps the default alignment and
// the others are aligned right by "---:", so two columns give "|---|---:|---:|". Rows written
// afterwards need one cell for the label and one for each entry of `columns`.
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
  // Converting to a duration in double seconds makes the printed number independent of the unit
  // the setting is kept in.
  const auto quiet_s = std::chrono::duration<double>(r.settings.quiet).count();
  md << "Run of " << r.date << " at commit " << r.commit << ": `" << r.command
     << "`\n\n";
  md << "- Machine: " << r.machine.cpu << ", " << r.machine.cores << " cores; "
     << r.machine.kernel << "\n";
  md << "- Packages:";
  for (const auto &package : r.machine.packages) {
    md << " " << package << ";";
  }
  md << "\n- Load average (1, 5, 15 min) before: " << r.load_before
     << "; after: " << r.load_after << "; scheduling priority: " << r.nice
     << "\n";
  // The number of rounds is read from the first series and stands for all of them. The check comes
  // first because front() must not be called on an empty vector.
  md << "- " << (r.series.empty() ? 0 : r.series.front().runs.size())
     << " rounds, each `";
  for (std::size_t i = 0; i < r.series.size(); ++i) {
    md << (i > 0 ? ", " : "") << r.series[i].name;
  }
  // The values followed by "ms" are printed straight from count(), so the text is right only while
  // those settings count in milliseconds; the ones in seconds are converted first. The paragraph
  // describes the procedure of measure_run in words, so a change in the steps there needs a change
  // here.
  md << "` in that order, after one unrecorded warm-up round. Every start "
        "on a fresh Xvfb with a fresh home and no session bus; Enter "
        "pressed every "
     << r.settings.enter_interval.count()
     << " ms from the window's mapping until the clipboard changes owner "
        "(then checked to hold a prompt); presses that queued up and draw "
        "later are waited out (no copy for "
     << r.settings.copies_over.count() << " ms); memory sampled "
     << r.settings.settle.count()
     << " ms after the last copy. The window is left untouched: its cost "
        "is measured over the first "
     << fixed(std::chrono::duration<double>(r.settings.after_input).count(), 0)
     << " s from the first copy (the last press), where a caret blinks, and "
        "over the quiet period of "
     << fixed(quiet_s, 0) << " s from "
     << fixed(std::chrono::duration<double>(r.settings.rest_from).count(), 0)
     << " s after it, where a caret that follows the desktop's "
        "gtk-cursor-blink-timeout (10 s by default) rests. Then, "
     << fixed(std::chrono::duration<double>(r.settings.one_draw_after).count(),
              0)
     << " s after the first copy, when the start's queued draws and the "
        "garbage collection they lead to have passed, one more Enter press "
        "(one draw at rest) and the same quiet period after it (X11, not in "
        "the desktop buses). \", blinking "
        "off\": gtk-cursor-blink=false in the subject's settings.ini. The "
        "app, its variants and the floor (not Chromium) carry the start-up "
        "probe of the timeline below in every X11 start.\n\n";
}

// One table of medians and ratios over the given rows.
void figure_table(std::ostringstream &md, const std::vector<Series> &series,
                  const std::vector<Comparison> &comparisons,
                  const std::vector<const Row *> &rows) {
  // A ratio cell is the median of the per-round ratios, not the quotient of the two medians
  // printed beside it. With 10, 30, 40 over 10, 10, 20 the medians shown are 30 and 10, yet the
  // rounds give 1, 3 and 2, so the cell says 2.000.
  header(md, "Figure", columns(series, comparisons));
  for (const Row *row : rows) {
    md << "| " << row->label << " |";
    for (const auto &one : series) {
      md << " " << fixed(ok_median(one, *row), row->decimals) << " |";
    }
    for (const auto &c : comparisons) {
      const Series &under = named(series, c.under);
      // A ratio over a median of nought says nothing.
      md << " "
         << (ok_median(under, *row) > 0
                 ? ratio_text(median(
                       paired_ratios(named(series, c.over), under, *row)))
                 : "–")
         << " |";
    }
    md << "\n";
  }
}

void wayland_summary(std::ostringstream &md, const Report &r) {
  if (r.wayland_series.empty()) {
    return;
  }
  md << "\nOn Wayland: the same subjects, in the same rounds, each as a "
        "Wayland client of its own headless sway (tests/wayland/"
        "headless-sway, output 3200 × 2000 at scale 1, no XWayland client), "
        "with a fresh home and no session bus. Enter is pressed through "
        "a virtual keyboard (one `wtype` for the whole start, its first "
        "press 300 ms after exec, then every "
     << r.settings.enter_interval.count()
     << " ms; presses before the window has the focus go nowhere), until "
        "the clipboard changes owner as `wl-paste --watch` sees it (the "
        "window's time is sway's window event `new`; the presses counted "
        "are those sent from then on, by the keyboard's schedule), then "
        "checked to hold a prompt with `wl-paste`; the periods count from that "
        "moment. Medians and medians of the round-by-round ratios.\n\n";
  // Leaves out the rows for start-up CPU, queued presses, own memory and the draw at rest, which
  // the main table has.
  figure_table(md, r.wayland_series, r.wayland_comparisons,
               {&window_mapped, &first_copy, &enter_presses, &memory,
                &processes, &input_cpu, &input_wakeups, &idle_cpu,
                &idle_wakeups});
  // Failed runs drop out of the medians without a trace in the table, so they are listed with
  // their reason. Rounds are counted from 1 in the text and from 0 in the vector.
  for (const auto &series : r.wayland_series) {
    for (std::size_t i = 0; i < series.runs.size(); ++i) {
      if (!series.runs[i].ok) {
        md << "\n- " << series.name << " on Wayland, round " << i + 1
           << " failed: " << series.runs[i].failure << "\n";
      }
    }
  }
}

// A start-up step, in ms from exec, as the timeline notes it.
struct Step {
  const char *label;
  // The key under which RunFigures::timeline holds the moment. It has to match the name used when
  // the timeline is filled; a key that no run has shows as a dash, not as an error.
  const char *key;
};

// Rows appear in this order and are not sorted by the measured times, so a later row can show a
// smaller number. "window_mapped" and "clipboard" are entered by measure_run from what the X
// observer saw; the others come from the timeline log.
const Step timeline_steps[] = {
    {"main() reached (the UI process linked)", "main"},
    {"gtk_init done", "gtk_init"},
    {"network process spawned", "network_spawn"},
    {"view created, page load issued", "load_issued"},
    {"web process spawned", "web_spawn"},
    {"web process at main() (linked)", "web_main"},
    {"network process at main()", "network_main"},
    {"window mapped", "window_mapped"},
    {"web process ready: load committed", "load_committed"},
    {"page's first script (a user script at document start)", "page_script"},
    {"DOMContentLoaded done (parse, script, `init`)", "dom_content_loaded"},
    {"load event done (style, layout, fonts)", "load_event"},
    {"first key reaching the page", "first_key"},
    {"clipboard taken", "clipboard"},
};

// The steps no WebKit app can leave out, each from one noted moment to the
// next: ms from `from` to `to` (from exec where `from` is empty).
struct Span {
  const char *label;
  // An empty string, not a null pointer, stands for exec: span_of reads its first character.
  const char *from;
  const char *to;
};

// The spans leave gaps that the sum does not count, such as the time from main() to the web
// process's spawn, or from the load event to the first key. Adding a span changes the sum and the
// ratio below it, and a run must have noted both ends of each span to give a sum at all.
const Span unavoidable[] = {
    {"UI process linked (exec to main())", "", "main"},
    {"web process linked (spawn to main())", "web_spawn", "web_main"},
    {"web process's start (main() to load committed)", "web_main",
     "load_committed"},
    {"page's parse, script, first layout (commit to load event)",
     "load_committed", "load_event"},
    {"one key (first key in the page to clipboard)", "first_key", "clipboard"},
};

// With "web_spawn" noted at 120 and "web_main" at 150 the span is 30 ms. If either end was not
// noted there is no value, rather than a 0 that would pull the median down.
std::optional<double> span_of(const RunFigures &run, const Span &span) {
  const auto to = run.timeline.find(span.to);
  if (to == run.timeline.end()) {
    return std::nullopt;
  }
  // Moments are already counted from exec, so a span that starts there is simply the time of its
  // end.
  if (*span.from == '\0') {
    return to->second;
  }
  const auto from = run.timeline.find(span.from);
  if (from == run.timeline.end()) {
    return std::nullopt;
  }
  return to->second - from->second;
}

// The median over the runs that noted it; nothing if none did.
std::optional<double>
median_of(const Series &series,
          const std::function<std::optional<double>(const RunFigures &)> &of) {
  // An empty result keeps "nobody noted it" apart from a true 0, which ok_median cannot do. Each
  // column may therefore rest on fewer runs than there are rounds.
  std::vector<double> values;
  for (const auto &run : series.runs) {
    if (run.ok) {
      if (const auto value = of(run)) {
        values.push_back(*value);
      }
    }
  }
  if (values.empty()) {
    return std::nullopt;
  }
  return median(values);
}

std::string cell(const std::optional<double> &value, int decimals = 0) {
  return value ? fixed(*value, decimals) : "–";
}

void timeline(std::ostringstream &md, const Report &r) {
  // Collects the series that get a column, from the main and the desktop-bus runs. One run with a
  // timeline is enough, so subjects started without the probe do not show up as columns of dashes.
  // The pointers lead into the Report, which outlives this call.
  std::vector<const Series *> probed;
  for (const auto *all : {&r.series, &r.buses_series}) {
    for (const auto &series : *all) {
      if (std::any_of(series.runs.begin(), series.runs.end(),
                      [](const auto &run) { return !run.timeline.empty(); })) {
        probed.push_back(&series);
      }
    }
  }
  if (probed.empty()) {
    return;
  }
  md << "\nStart-up timeline: ms from exec, medians over the rounds (each "
        "step's own median, so they need not add up). Noted by the bench's "
        "probe (bench/probe/timeline_probe.cpp), preloaded into the subject "
        "and the processes WebKit spawns: main() reached in each process, "
        "gtk_init's return, `webkit_web_view_load_html` (the view is made "
        "just before) and WebKit's spawns, the view's load-changed signal, "
        "and a user script the probe adds at document start (its own start, "
        "`performance.timing`, the first keydown, read 1.5 s after the "
        "load); the window's mapping and the clipboard from the X server.\n\n";
  // Both tables below share these headings, so their cells have to follow the order of `probed`.
  std::vector<std::string> names;
  for (const Series *series : probed) {
    names.push_back(series->name);
  }
  header(md, "Step (ms from exec)", names);
  for (const auto &step : timeline_steps) {
    md << "| " << step.label << " |";
    for (const Series *series : probed) {
      md << " "
         << cell(median_of(*series,
                           [&](const RunFigures &run) -> std::optional<double> {
                             // Uses find() so that a missing step stays missing: the map is const
                             // here, and a default 0 would look like a step reached at exec.
                             const auto found = run.timeline.find(step.key);
                             if (found == run.timeline.end()) {
                               return std::nullopt;
                             }
                             return found->second;
                           }))
         << " |";
    }
    md << "\n";
  }
  md << "\nThe least the machine can do: the steps no WebKit app can leave "
        "out, each a median of its own over the rounds (ms), and their sum; "
        "the last row is the time to first copy over that sum (median of "
        "the round-by-round ratios).\n\n";
  header(md, "Unavoidable step (ms)", names);
  for (const auto &span : unavoidable) {
    md << "| " << span.label << " |";
    for (const Series *series : probed) {
      md << " " << cell(median_of(*series, [&](const RunFigures &run) {
        return span_of(run, span);
      })) << " |";
    }
    md << "\n";
  }
  // All spans or nothing: a run that lacks one gives no sum, since a sum with a part left out
  // would look faster than it was. Spans of 40, 30, 100, 60 and 10 ms give 240.
  const auto least = [](const RunFigures &run) -> std::optional<double> {
    double sum = 0;
    for (const auto &span : unavoidable) {
      const auto value = span_of(run, span);
      if (!value) {
        return std::nullopt;
      }
      sum += *value;
    }
    return sum;
  };
  md << "| **sum: the least the machine can do** |";
  for (const Series *series : probed) {
    md << " " << cell(median_of(*series, least)) << " |";
  }
  // The quotient is formed within each run before the median is taken, so both parts come from the
  // same start. A first copy at 600 ms over a sum of 240 gives 2.500.
  md << "\n| first copy ÷ that sum |";
  for (const Series *series : probed) {
    md << " "
       << cell(median_of(*series,
                         [&](const RunFigures &run) -> std::optional<double> {
                           const auto sum = least(run);
                           // A run without a full sum, or with one that is not above 0, is left
                           // out of the median.
                           if (!sum || *sum <= 0) {
                             return std::nullopt;
                           }
                           return run.first_copy_ms / *sum;
                         }),
               3)
       << " |";
  }
  md << "\n";
}

void buses_summary(std::ostringstream &md, const Report &r) {
  if (r.buses_series.empty()) {
    return;
  }
  md << "\nIn a desktop session's buses: app, floor and Chromium once a "
        "round each, started as above but with a private session bus "
        "(dbus-daemon) and on it the accessibility bus "
        "(/usr/libexec/at-spi-bus-launcher --launch-immediately), as on a "
        "desktop, and without NO_AT_BRIDGE, so that GTK's accessibility "
        "bridge connects (bench/desktop-buses). The buses' own processes "
        "are not counted in the subject's. Medians and medians of the "
        "round-by-round ratios.\n\n";
  // Failures are listed after the table, as in the Wayland section, because the medians skip those
  // runs.
  figure_table(md, r.buses_series, r.buses_comparisons,
               {&window_mapped, &first_copy, &startup_cpu, &enter_presses,
                &memory, &own_memory, &processes, &input_cpu, &idle_cpu,
                &idle_wakeups});
  for (const auto &series : r.buses_series) {
    for (std::size_t i = 0; i < series.runs.size(); ++i) {
      if (!series.runs[i].ok) {
        md << "\n- " << series.name << ", round " << i + 1
           << " failed: " << series.runs[i].failure << "\n";
      }
    }
  }
}

void summary(std::ostringstream &md, const Report &r) {
  md << "Medians; each ratio is the median of the round-by-round ratios.\n\n";
  // The braces build the vector of row pointers that figure_table expects from the fixed array.
  figure_table(md, r.series, r.comparisons,
               {std::begin(summary_rows), std::end(summary_rows)});
}

void page_summary(std::ostringstream &md, const Report &r) {
  if (r.pages.empty()) {
    return;
  }
  // The number of views is read from the first kind and the badge from that kind's first view;
  // they are quoted for the whole section. Without views the badge is a dash.
  md << "\nIn the page: " << r.pages.front().runs.size()
     << " fresh views of each kind, taken in turn, each in a " << window_width
     << " × " << window_height
     << " window. `init` is timed as the page runs it on load. Then " << r.draws
     << " draws with everything on (badge after the last: "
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
  header(md, "Figure (ms)", columns(r.pages, r.page_comparisons));
  for (const auto &row : page_rows) {
    md << "| " << row.label << " |";
    for (const auto &page : r.pages) {
      // Three decimals of a millisecond, so that draws far shorter than 1 ms can still be told
      // apart.
      md << " " << fixed(row.figure(page), 3) << " |";
    }
    for (const auto &c : r.page_comparisons) {
      // Unlike in the tables of runs, this is the quotient of the two figures shown, each taken
      // over the pooled draws: 1.2 over 0.8 gives 1.500. A divisor that is not above 0 is passed
      // on as 0, which ratio_text prints as a dash.
      const double under = row.figure(named(r.pages, c.under));
      md << " "
         << ratio_text(under > 0 ? row.figure(named(r.pages, c.over)) / under
                                 : 0)
         << " |";
    }
    md << "\n";
  }
}

void rounds(std::ostringstream &md, const Report &r,
            const std::vector<std::string> &run_columns) {
  for (const Row *row : round_by_round_rows) {
    md << "\n" << row->label << ", round by round:\n\n";
    header(md, "Round", run_columns);
    // The count of the first series is used for all, and run i is read from each one, so the
    // series must be equally long. A failed run has to be stored as an entry, not left out, or
    // later rounds would be compared with the wrong partners.
    const std::size_t count = r.series.front().runs.size();
    for (std::size_t i = 0; i < count; ++i) {
      md << "| " << i + 1 << " |";
      for (const auto &series : r.series) {
        const auto &run = series.runs[i];
        md << " "
           << (run.ok ? fixed(row->figure(run), row->decimals) : "failed")
           << " |";
      }
      // The ratios follow the same conditions as paired_ratios, so the medians of the main table
      // can be checked by hand against these columns.
      for (const auto &c : r.comparisons) {
        const auto &x = named(r.series, c.over).runs[i];
        const auto &y = named(r.series, c.under).runs[i];
        md << " "
           << (x.ok && y.ok && row->figure(y) > 0
                   ? ratio_text(row->figure(x) / row->figure(y))
                   : "–")
           << " |";
      }
      md << "\n";
    }
  }
  // The tables only say "failed"; the reasons come once, after the last of them.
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
  // Three headings per kind of view; the suffixes start with a space, so a series named "app"
  // gives "app init", "app median" and "app p99". The cells below must keep that order.
  std::vector<std::string> view_columns;
  for (const auto &page : r.pages) {
    for (const char *what : {" init", " median", " p99"}) {
      view_columns.push_back(page.name + what);
    }
  }
  header(md, "View", view_columns);
  // As with the rounds, each kind must have as many views as the first one. The median and p99
  // here are of a single view's draws, which shows a slow view that the pooled figures would hide.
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

std::string markdown(const Report &r) {
  // Built once, as rounds() repeats the same headings for each of its tables. A comparison with an
  // unknown name throws from one of the calls below, in which case the caller gets no partial
  // text.
  const auto run_columns = columns(r.series, r.comparisons);
  std::ostringstream md;
  describe(md, r);
  summary(md, r);
  timeline(md, r);
  buses_summary(md, r);
  wayland_summary(md, r);
  page_summary(md, r);
  rounds(md, r, run_columns);
  page_views(md, r);
  return md.str();
}

} // namespace vortema::bench
