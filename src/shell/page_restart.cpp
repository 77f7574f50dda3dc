/*
 * Replaces the page's web process while carrying its state over, as a chain of asynchronous steps.
 * start() holds the keys and asks for a snapshot; picture_taken() keeps it and runs capture();
 * state_taken() passes the string on to load_with(), which installs the restore script and has the
 * lock load the page. loaded() waits for two frames, then painted() drops the picture and begins
 * the refocus() loop, which ends once heard_ is set or the tries run out. The asynchronous
 * callbacks return on a cancelled error before they touch the object, which may be gone by then.
 */
#include "page_restart.h"

#include "assets.h"

#include <string>

namespace vortema {
namespace {

// How often the focused element is focused again until a screen reader has
// heard it, and for how long.
constexpr guint refocus_interval_ms = 250;
// 20 tries, each followed by a wait of 250 ms, come to about 5 seconds.
constexpr int refocus_limit = 20;

// Builds a call on the object that the carry-over script evaluates to: the script in parentheses,
// followed by, for example, .capture().
std::string carry_over_call(const char *call) {
  return "(" + std::string(assets::page_carry_over()) + ")." + call;
}

} // namespace

PageRestart::PageRestart(WebKitWebView *view, WebKitUserContentManager *manager,
                         PageLock &lock, KeyHold &keys)
    : view_(view), manager_(manager), lock_(lock), keys_(keys),
      cancellable_(g_cancellable_new()) {}

// Cancelling makes the steps still under way return early; finish() then takes down the timer and
// signal handlers, which hold a pointer to this object.
PageRestart::~PageRestart() {
  g_cancellable_cancel(cancellable_);
  g_object_unref(cancellable_);
  finish();
}

bool PageRestart::start(HearFocus hear) {
  if (running_ || webkit_web_view_is_loading(view_)) {
    return false;
  }
  running_ = true;
  hear_ = std::move(hear);
  // Nothing typed from now on reaches the page that is about to go.
  keys_.hold();
  webkit_web_view_get_snapshot(view_, WEBKIT_SNAPSHOT_REGION_VISIBLE,
                               WEBKIT_SNAPSHOT_OPTIONS_NONE, cancellable_,
                               picture_taken, this);
  return true;
}

void PageRestart::picture_taken(GObject *view, GAsyncResult *result,
                                gpointer self) {
  g_autoptr(GError) error = nullptr;
  cairo_surface_t *picture = webkit_web_view_get_snapshot_finish(
      WEBKIT_WEB_VIEW(view), result, &error);
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    return;
  }
  auto &restart = *static_cast<PageRestart *>(self);
  // Without a picture the restart goes on all the same.
  restart.picture_.reset(picture);
  webkit_web_view_evaluate_javascript(
      restart.view_, carry_over_call("capture()").c_str(), -1, nullptr, nullptr,
      restart.cancellable_, state_taken, self);
}

void PageRestart::state_taken(GObject *view, GAsyncResult *result,
                              gpointer self) {
  g_autoptr(GError) error = nullptr;
  g_autoptr(JSCValue) value = webkit_web_view_evaluate_javascript_finish(
      WEBKIT_WEB_VIEW(view), result, &error);
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    return;
  }
  auto &restart = *static_cast<PageRestart *>(self);
  if (value == nullptr || !jsc_value_is_string(value)) {
    // The page cannot be carried over: it stays as it is.
    restart.finish();
    // hold() keeps the keys whatever loads, so each way out of a restart has to release them
    // itself.
    restart.keys_.release();
    return;
  }
  g_autofree char *state = jsc_value_to_string(value);
  restart.load_with(state);
}

// The state is pasted into the script as source, not as a quoted string, so what capture() returns
// must be a valid JavaScript expression.
void PageRestart::load_with(const char *state) {
  // The fresh page takes the state back once its own script has run, before
  // it has loaded, painted or been handed a key.
  const std::string restore = carry_over_call("restore(") + state + ");";
  restore_ = webkit_user_script_new(
      restore.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager_, restore_);
  if (picture_) {
    // Connected after the view's own drawing, so that the picture lands on top of it.
    draw_handler_ = g_signal_connect_after(
        view_, "draw",
        G_CALLBACK(+[](GtkWidget *, cairo_t *cr, gpointer self) -> gboolean {
          cairo_set_source_surface(
              cr, static_cast<PageRestart *>(self)->picture_.get(), 0, 0);
          cairo_paint(cr);
          return FALSE;
        }),
        this);
  }
  load_handler_ = g_signal_connect_swapped(
      view_, "load-changed",
      G_CALLBACK(+[](PageRestart *self, WebKitLoadEvent event) {
        if (event == WEBKIT_LOAD_FINISHED) {
          self->loaded();
        }
      }),
      this);
  // Reset before hear_() is called, as it may call back before it returns; with shown_ still
  // false, heard() then only records the fact.
  shown_ = false;
  heard_ = false;
  // Heard from now on: the fresh page focuses its element as it loads.
  hear_([this] { heard(); });
  // The lock refuses while a reload after a death is waiting. finish() withdraws the restore
  // script, so that reload comes up without the carried state.
  if (!lock_.load_in_new_process()) {
    finish();
    keys_.release();
  }
}

// Once the fresh page has painted twice, its frame is on the screen in
// place of the picture.
void PageRestart::loaded() {
  g_clear_signal_handler(&load_handler_, view_);
  // Left in place, the script would put this old state back at every later load.
  webkit_user_content_manager_remove_script(manager_, restore_);
  g_clear_pointer(&restore_, webkit_user_script_unref);
  webkit_web_view_call_async_javascript_function(
      view_,
      "return new Promise((painted) => requestAnimationFrame(() => "
      "requestAnimationFrame(painted)));",
      -1, nullptr, nullptr, nullptr, cancellable_, painted, this);
}

// An error other than cancellation is passed over, so that the picture goes and the keys are
// released even if the script failed.
void PageRestart::painted(GObject *view, GAsyncResult *result, gpointer self) {
  g_autoptr(GError) error = nullptr;
  g_autoptr(JSCValue) value =
      webkit_web_view_call_async_javascript_function_finish(
          WEBKIT_WEB_VIEW(view), result, &error);
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    return;
  }
  auto &restart = *static_cast<PageRestart *>(self);
  restart.drop_picture();
  restart.shown_ = true;
  restart.refocus_tries_ = 0;
  restart.refocus();
}

// Runs once from painted() and again after each wait; if the focus was heard before the page was
// shown, it ends at the first call without running a script.
void PageRestart::refocus() {
  if (heard_ || refocus_tries_++ == refocus_limit) {
    finish();
    keys_.release();
    return;
  }
  webkit_web_view_evaluate_javascript(
      view_, carry_over_call("refocus()").c_str(), -1, nullptr, nullptr,
      cancellable_, refocused, this);
}

void PageRestart::refocused(GObject *view, GAsyncResult *result,
                            gpointer self) {
  g_autoptr(GError) error = nullptr;
  g_autoptr(JSCValue) value = webkit_web_view_evaluate_javascript_finish(
      WEBKIT_WEB_VIEW(view), result, &error);
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    return;
  }
  auto &restart = *static_cast<PageRestart *>(self);
  // With nothing focused there is nothing to hear.
  if (value == nullptr || !jsc_value_to_boolean(value)) {
    restart.heard_ = true;
  }
  // Once heard, a wait of 0 ms brings refocus() round again from the main loop, and the restart
  // ends there as in the other cases.
  restart.refocus_timer_ = g_timeout_add(
      restart.heard_ ? 0 : refocus_interval_ms,
      +[](gpointer data) -> gboolean {
        auto &again = *static_cast<PageRestart *>(data);
        again.refocus_timer_ = 0;
        again.refocus();
        return G_SOURCE_REMOVE;
      },
      self);
}

void PageRestart::heard() {
  heard_ = true;
  // Without a timer, either the page is not shown yet or a refocus script is under way; setting
  // heard_ is then enough, as painted() or refocused() leads back to refocus().
  if (shown_ && refocus_timer_ != 0) {
    g_clear_handle_id(&refocus_timer_, g_source_remove);
    refocus();
  }
}

// Can be called at any stage, since each step passes over what is not set. The keys stay held:
// callers that end a restart release them afterwards.
void PageRestart::finish() {
  g_clear_handle_id(&refocus_timer_, g_source_remove);
  g_clear_signal_handler(&load_handler_, view_);
  if (restore_ != nullptr) {
    webkit_user_content_manager_remove_script(manager_, restore_);
    g_clear_pointer(&restore_, webkit_user_script_unref);
  }
  drop_picture();
  running_ = false;
}

void PageRestart::drop_picture() {
  // The handler goes before the picture, which it reads at every draw; the redraw then clears the
  // picture from the screen.
  g_clear_signal_handler(&draw_handler_, view_);
  if (picture_) {
    picture_.reset();
    gtk_widget_queue_draw(GTK_WIDGET(view_));
  }
}

} // namespace vortema
