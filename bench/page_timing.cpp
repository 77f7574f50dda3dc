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
#include "page_function.h"
#include "page_text.h"
#include "poll_until.h"
#include "renderer_default.h"
#include "scripts.h"
#include "web_view.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The page calls init() once, as its last statement. The timed copy of the
// page text wraps that one call; nothing else of the page changes.
constexpr std::string_view init_call = "\ninit();\n";
constexpr std::string_view timed_init_call =
    "\nconst benchInitStart = benchStopwatch.start();\ninit();\n"
    "window.benchInitMs = benchStopwatch.stop(benchInitStart);\n";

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
               "\n" + std::string(vortema::bench::scripts::stopwatch()) +
                   std::string(timed_init_call));
  return text;
}

// The draws, timed in the page; the result as JSON text.
std::string run_draws(WebKitWebView *view, int draws) {
  GVariantDict arguments;
  g_variant_dict_init(&arguments, nullptr);
  g_variant_dict_insert(&arguments, "draws", "i", draws);
  const auto result = vortema::testbed::call_page_function(
      view, vortema::bench::scripts::draw_timing(),
      g_variant_dict_end(&arguments), std::chrono::minutes(30));
  if (!result.text) {
    fail("the draws failed: " +
         (result.finished ? result.error : std::string("no end in sight")));
  }
  return *result.text;
}

void print_series(JSCValue *result, const char *name) {
  g_autoptr(JSCValue) series = jsc_value_object_get_property(result, name);
  g_autoptr(JSCValue) length = jsc_value_object_get_property(series, "length");
  std::printf("%s", name);
  for (int i = 0; i < jsc_value_to_int32(length); ++i) {
    g_autoptr(JSCValue) item =
        jsc_value_object_get_property_at_index(series, static_cast<guint>(i));
    std::printf(" %.4f", jsc_value_to_double(item));
  }
  std::printf("\n");
}

void print_result(const std::string &json_text) {
  // The result is plain JSON from the page; the runner wants simple lines.
  g_autoptr(JSCContext) context = jsc_context_new();
  g_autoptr(JSCValue) result =
      jsc_value_new_from_json(context, json_text.c_str());
  g_autoptr(JSCValue) init = jsc_value_object_get_property(result, "init");
  g_autoptr(JSCValue) badge = jsc_value_object_get_property(result, "badge");
  g_autofree char *badge_text = jsc_value_to_string(badge);
  std::printf("init %.4f\nbadge %s\n", jsc_value_to_double(init), badge_text);
  for (const char *name : {"at_rest", "layout", "back_to_back"}) {
    print_series(result, name);
  }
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
  const int draws = argc > 2 ? std::atoi(argv[2]) : 1000;
  const std::string page = timed_page_text();

  GtkWidget *window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), vortema::window_width,
                              vortema::window_height);
  GtkWidget *view = nullptr;
  std::optional<vortema::ClipboardBridge> bridge;
  std::optional<vortema::WebView> app_view;
  if (kind == "app") {
    GtkWidget *box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
    gtk_container_add(GTK_CONTAINER(window), box);
    gtk_widget_show_all(window);
    bridge.emplace(GTK_WINDOW(window));
    app_view.emplace(GTK_BOX(box), page, [&bridge](std::string_view body) {
      bridge->handle_page_message(body);
    });
    view = GTK_WIDGET(app_view->get());
  } else {
    view = vortema::bench::bare_web_view(page);
    gtk_container_add(GTK_CONTAINER(window), view);
    gtk_widget_show_all(window);
  }

  bool loaded = false;
  g_signal_connect(
      view, "load-changed",
      G_CALLBACK(+[](WebKitWebView *, WebKitLoadEvent event, gpointer flag) {
        if (event == WEBKIT_LOAD_FINISHED) {
          *static_cast<bool *>(flag) = true;
        }
      }),
      &loaded);
  if (!vortema::testbed::spin_until([&] { return loaded; },
                                    std::chrono::minutes(2))) {
    fail("the page did not load");
  }
  // Lets the first paint go by before drawing.
  vortema::testbed::spin_until([] { return false; },
                               std::chrono::milliseconds(500));
  print_result(run_draws(WEBKIT_WEB_VIEW(view), draws));
  std::fflush(stdout);
  // The web processes go with this one; nothing needs tearing down.
  std::_Exit(0);
}
