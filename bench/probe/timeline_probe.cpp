// The bench's start-up probe, preloaded (LD_PRELOAD) into a subject and
// inherited by the processes it spawns. It changes none of their calls: it
// notes when each process reaches main(), when gtk_init returns, when the
// web view's page load is issued and WebKit spawns its processes, when the
// load is committed and finished, and, from a small user script, when the
// page ran its first script and took its first key. Each note is a line
// "MONOTONIC_NS PID EVENT DETAIL" appended to $VORTEMA_BENCH_TIMELINE.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

long long nanoseconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return now.tv_sec * 1000000000LL + now.tv_nsec;
}

void note_at(long long monotonic_ns, const char *event, const char *detail) {
  const char *path = std::getenv("VORTEMA_BENCH_TIMELINE");
  if (path == nullptr) {
    return;
  }
  char line[512];
  const int length =
      std::snprintf(line, sizeof line, "%lld %d %s %s\n", monotonic_ns,
                    static_cast<int>(getpid()), event, detail);
  const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) {
    // One write per line: lines of several processes never interleave.
    [[maybe_unused]] const auto written = write(fd, line, length);
    close(fd);
  }
}

void note(const char *event, const char *detail = "") {
  note_at(nanoseconds(CLOCK_MONOTONIC), event, detail);
}

template <typename Function> Function next(const char *name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

const char *base_name(const char *path) {
  const char *slash = std::strrchr(path, '/');
  return slash != nullptr ? slash + 1 : path;
}

using Main = int (*)(int, char **, char **);
Main real_main = nullptr;

int noted_main(int argc, char **argv, char **environment) {
  note("main", argc > 0 ? base_name(argv[0]) : "");
  return real_main(argc, argv, environment);
}

// Times in the page are wall-clock milliseconds (Date.now()).
constexpr const char *page_script = R"(
(() => {
  const times = { script: Date.now(), key: 0 };
  window.__benchTimeline = times;
  addEventListener("keydown", () => { if (!times.key) times.key = Date.now(); },
                   true);
})();
)";

constexpr const char *read_page_times = R"(
const t = performance.timing, w = window.__benchTimeline || {};
return [w.script || 0, t.domContentLoadedEventEnd, t.loadEventEnd,
        w.key || 0].join(" ");
)";

void page_times_read(GObject *view, GAsyncResult *result, gpointer) {
  g_autoptr(JSCValue) value =
      webkit_web_view_call_async_javascript_function_finish(
          WEBKIT_WEB_VIEW(view), result, nullptr);
  if (value == nullptr) {
    return;
  }
  g_autofree char *text = jsc_value_to_string(value);
  const long long offset_ns =
      nanoseconds(CLOCK_REALTIME) - nanoseconds(CLOCK_MONOTONIC);
  const char *names[] = {"page_script", "dom_content_loaded", "load_event",
                         "first_key"};
  char *rest = text;
  for (const char *name : names) {
    const double epoch_ms = std::strtod(rest, &rest);
    if (epoch_ms > 0) {
      note_at(static_cast<long long>(epoch_ms * 1e6) - offset_ns, name, "");
    }
  }
}

void load_changed(WebKitWebView *view, WebKitLoadEvent event, gpointer) {
  if (event == WEBKIT_LOAD_COMMITTED) {
    note("load_committed");
  } else if (event == WEBKIT_LOAD_FINISHED) {
    note("load_finished");
    // Read once the first key has surely come, away from the start-up.
    g_object_ref(view);
    g_timeout_add(
        1500,
        +[](gpointer data) -> gboolean {
          auto *later = WEBKIT_WEB_VIEW(data);
          webkit_web_view_call_async_javascript_function(
              later, read_page_times, -1, nullptr, nullptr, nullptr, nullptr,
              page_times_read, nullptr);
          g_object_unref(later);
          return G_SOURCE_REMOVE;
        },
        view);
  }
}

void watch(WebKitWebView *view) {
  static bool watching = false;
  if (watching) {
    return;
  }
  watching = true;
  g_autoptr(WebKitUserScript) script = webkit_user_script_new(
      page_script, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(
      webkit_web_view_get_user_content_manager(view), script);
  g_signal_connect(view, "load-changed", G_CALLBACK(load_changed), nullptr);
}

} // namespace

extern "C" {

int __libc_start_main(Main main, int argc, char **argv, void (*init)(),
                      void (*fini)(), void (*rtld_fini)(), void *stack_end) {
  real_main = main;
  using Start =
      int (*)(Main, int, char **, void (*)(), void (*)(), void (*)(), void *);
  return next<Start>("__libc_start_main")(noted_main, argc, argv, init, fini,
                                          rtld_fini, stack_end);
}

void gtk_init(int *argc, char ***argv) {
  next<void (*)(int *, char ***)>("gtk_init")(argc, argv);
  note("gtk_init");
}

gboolean gtk_init_with_args(gint *argc, gchar ***argv, const gchar *parameter,
                            const GOptionEntry *entries,
                            const gchar *translation_domain, GError **error) {
  using Init = gboolean (*)(gint *, gchar ***, const gchar *,
                            const GOptionEntry *, const gchar *, GError **);
  const gboolean done = next<Init>("gtk_init_with_args")(
      argc, argv, parameter, entries, translation_domain, error);
  note("gtk_init");
  return done;
}

GSubprocess *g_subprocess_launcher_spawnv(GSubprocessLauncher *launcher,
                                          const gchar *const *argv,
                                          GError **error) {
  note("spawn", argv[0] != nullptr ? base_name(argv[0]) : "");
  using Spawn =
      GSubprocess *(*)(GSubprocessLauncher *, const gchar *const *, GError **);
  return next<Spawn>("g_subprocess_launcher_spawnv")(launcher, argv, error);
}

void webkit_web_view_load_html(WebKitWebView *view, const gchar *content,
                               const gchar *base_uri) {
  note("load_issued");
  watch(view);
  next<void (*)(WebKitWebView *, const gchar *, const gchar *)>(
      "webkit_web_view_load_html")(view, content, base_uri);
}

} // extern "C"
