// Times the page's own work inside a web view, in a window of the app's size:
// init() as the page runs it on load, and doRandomize() over many draws with
// everything on. `app` uses the app's own web view (its settings, channel and
// clipboard bridge); `floor` the bare view of the floor program.
//
//   page_timing app|floor [DRAWS]
//
// Prints "init MS", "badge TEXT" (the prompt badge after the last draw), and
// one line of times in ms per series: "at_rest ...", "layout ..." and
// "back_to_back ...". The runner reads them.

#include "app_identity.h"
#include "assets.h"
#include "bare_view.h"
#include "clipboard_bridge.h"
#include "page_text.h"
#include "renderer_default.h"
#include "web_view.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// WebKit's performance.now() moves in 1 ms steps, too coarse for one draw.
// The stopwatch starts a timing right at a step's edge, and at its end
// measures the part of the current step still to go by spinning on the clock
// until the next edge, at a spin rate calibrated on whole steps (and
// recalibrated every 100 timings). Its resolution is a few microseconds.
constexpr const char *stopwatch = R"js(
window.benchStopwatch = (() => {
  const now = () => performance.now();
  const nextEdge = () => { const t = now(); let e; while ((e = now()) === t) {} return e; };
  const spinsToEdge = () => { const t = now(); let n = 0; while (now() === t) n++; return n; };
  let step = 1;
  let spinsPerStep = 1;
  let uses = 0;
  const calibrate = () => {
    const a = nextEdge();
    step = nextEdge() - a;
    const counts = [];
    for (let i = 0; i < 21; i++) { nextEdge(); counts.push(spinsToEdge()); }
    counts.sort((x, y) => x - y);
    spinsPerStep = counts[10];
  };
  return {
    start() {
      if (uses++ % 100 === 0) calibrate();
      return nextEdge();
    },
    stop(start) {
      const end = now();
      const left = Math.min(1, spinsToEdge() / spinsPerStep);
      return end + step * (1 - left) - start;
    },
  };
})();
)js";

// The page calls init() once, as its last statement. The timed copy of the
// page text wraps that one call; nothing else of the page changes.
constexpr std::string_view init_call = "\ninit();\n";
constexpr std::string_view timed_init_call =
    "\nconst benchInitStart = benchStopwatch.start();\ninit();\n"
    "window.benchInitMs = benchStopwatch.stop(benchInitStart);\n";

// Each draw is timed with the page at rest: after a rendering update, as a
// user's next press finds it. The layout that the draw leaves for the next
// frame is timed on its own right after. Then the same number of draws back
// to back, where each call also lays out the previous draw's prompt (its
// pulse restart forces a layout).
constexpr const char *draw_timing = R"js(
const frame = () => new Promise((resolve) =>
  requestAnimationFrame(() => setTimeout(resolve, 0)));
const atRest = [];
const layout = [];
const backToBack = [];
for (let i = 0; i < draws; i++) {
  await frame();
  let start = benchStopwatch.start();
  doRandomize();
  atRest.push(benchStopwatch.stop(start));
  start = benchStopwatch.start();
  void document.body.offsetHeight;
  layout.push(benchStopwatch.stop(start));
}
for (let i = 0; i < draws; i++) {
  const start = benchStopwatch.start();
  doRandomize();
  backToBack.push(benchStopwatch.stop(start));
}
return JSON.stringify({
  init: window.benchInitMs,
  badge: document.getElementById('promptBadge').textContent,
  at_rest: atRest,
  layout: layout,
  back_to_back: backToBack,
});
)js";

[[noreturn]] void fail(const std::string &reason) {
  std::fprintf(stderr, "page_timing: %s\n", reason.c_str());
  std::exit(2);
}

std::string timed_page_text() {
  std::string text = vortema::build_page_text(
      vortema::assets::page_template(), vortema::assets::catalogue_document());
  const auto at = text.rfind(init_call);
  if (at == std::string::npos) {
    fail("the page no longer ends with a lone init() call");
  }
  text.replace(at, init_call.size(),
               std::string("\n") + stopwatch + std::string(timed_init_call));
  return text;
}

struct Run {
  int draws = 1000;
  std::string result;
  bool done = false;
};

void run_draws(WebKitWebView *view, Run &run) {
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "draws", "i", run.draws);
  webkit_web_view_call_async_javascript_function(
      view, draw_timing, -1, g_variant_dict_end(&arguments), nullptr, nullptr,
      nullptr,
      +[](GObject *source, GAsyncResult *result, gpointer data) {
        auto &r = *static_cast<Run *>(data);
        GError *error = nullptr;
        JSCValue *value = webkit_web_view_call_async_javascript_function_finish(
            WEBKIT_WEB_VIEW(source), result, &error);
        if (value == nullptr) {
          fail(std::string("the draws failed: ") + error->message);
        }
        char *text = jsc_value_to_string(value);
        r.result = text;
        g_free(text);
        g_object_unref(value);
        r.done = true;
      },
      &run);
}

void print_series(JSCValue *result, const char *name) {
  JSCValue *series = jsc_value_object_get_property(result, name);
  JSCValue *length = jsc_value_object_get_property(series, "length");
  std::printf("%s", name);
  for (int i = 0; i < jsc_value_to_int32(length); ++i) {
    JSCValue *item = jsc_value_object_get_property_at_index(series, i);
    std::printf(" %.4f", jsc_value_to_double(item));
    g_object_unref(item);
  }
  std::printf("\n");
  g_object_unref(length);
  g_object_unref(series);
}

void print_result(const std::string &json_text) {
  // The result is plain JSON from the page; the runner wants simple lines.
  JSCContext *context = jsc_context_new();
  JSCValue *result = jsc_value_new_from_json(context, json_text.c_str());
  JSCValue *init = jsc_value_object_get_property(result, "init");
  JSCValue *badge = jsc_value_object_get_property(result, "badge");
  char *badge_text = jsc_value_to_string(badge);
  std::printf("init %.4f\nbadge %s\n", jsc_value_to_double(init), badge_text);
  g_free(badge_text);
  for (const char *name : {"at_rest", "layout", "back_to_back"}) {
    print_series(result, name);
  }
  g_object_unref(badge);
  g_object_unref(init);
  g_object_unref(result);
  g_object_unref(context);
}

} // namespace

int main(int argc, char **argv) {
  const std::string_view kind = argc > 1 ? argv[1] : "";
  if (kind != "app" && kind != "floor") {
    fail("usage: page_timing app|floor [DRAWS]");
  }
  if (kind == "app") {
    vortema::disable_dmabuf_renderer_unless_set(); // as the app does at
                                                   // start-up
  }
  gtk_init(nullptr, nullptr);
  Run run;
  if (argc > 2) {
    run.draws = std::atoi(argv[2]);
  }
  const std::string page = timed_page_text();

  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), vortema::window_width,
                              vortema::window_height);
  GtkWidget *view = nullptr;
  vortema::ClipboardBridge *bridge = nullptr;
  if (kind == "app") {
    GtkWidget *box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(window), box);
    gtk_widget_show_all(window);
    bridge = new vortema::ClipboardBridge(GTK_WINDOW(window));
    view = vortema::build_web_view(
        GTK_BOX(box), page,
        [bridge](std::string_view body) { bridge->handle_page_message(body); });
  } else {
    view = vortema::bench::bare_web_view(page);
    gtk_container_add(GTK_CONTAINER(window), view);
    gtk_widget_show_all(window);
  }

  g_signal_connect(view, "load-changed",
                   G_CALLBACK(+[](WebKitWebView *loaded, WebKitLoadEvent event,
                                  gpointer data) {
                     if (event != WEBKIT_LOAD_FINISHED) {
                       return;
                     }
                     // Lets the first paint go by before drawing.
                     g_object_set_data(G_OBJECT(loaded), "bench-run", data);
                     g_timeout_add(
                         500,
                         +[](gpointer view_pointer) -> gboolean {
                           auto *v = WEBKIT_WEB_VIEW(view_pointer);
                           run_draws(v, *static_cast<Run *>(g_object_get_data(
                                            G_OBJECT(v), "bench-run")));
                           return G_SOURCE_REMOVE;
                         },
                         loaded);
                   }),
                   &run);
  while (!run.done) {
    g_main_context_iteration(nullptr, TRUE);
  }
  print_result(run.result);
  std::fflush(stdout);
  // The web processes go with this one; nothing needs tearing down.
  std::_Exit(0);
}
