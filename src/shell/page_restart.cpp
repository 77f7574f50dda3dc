#include "page_restart.h"

#include "assets.h"

#include <string>

namespace vortema {
namespace {

std::string carry_over_call(const char *call) {
  return "(" + std::string(assets::page_carry_over()) + ")." + call;
}

} // namespace

PageRestart::PageRestart(WebKitWebView *view, WebKitUserContentManager *manager,
                         PageLock &lock, KeyHold &keys)
    : view_(view), manager_(manager), lock_(lock), keys_(keys),
      cancellable_(g_cancellable_new()) {}

PageRestart::~PageRestart() {
  g_cancellable_cancel(cancellable_);
  g_object_unref(cancellable_);
  finish();
}

void PageRestart::start() {
  if (running_ || webkit_web_view_is_loading(view_)) {
    return;
  }
  running_ = true;
  // Nothing typed from now on reaches the page that is about to go.
  keys_.hold();
  webkit_web_view_get_snapshot(view_, WEBKIT_SNAPSHOT_REGION_VISIBLE,
                               WEBKIT_SNAPSHOT_OPTIONS_NONE, cancellable_,
                               picture_taken, this);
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
    restart.keys_.release();
    return;
  }
  g_autofree char *state = jsc_value_to_string(value);
  restart.load_with(state);
}

void PageRestart::load_with(const char *state) {
  // The fresh page takes the state back once its own script has run, before
  // it has loaded, painted or been handed a key.
  const std::string restore = carry_over_call("restore(") + state + ");";
  restore_ = webkit_user_script_new(
      restore.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
  webkit_user_content_manager_add_script(manager_, restore_);
  if (picture_) {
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
  if (!lock_.load_in_new_process()) {
    finish();
    keys_.release();
  }
}

// Once the fresh page has painted twice, its frame is on the screen in
// place of the picture.
void PageRestart::loaded() {
  g_clear_signal_handler(&load_handler_, view_);
  webkit_user_content_manager_remove_script(manager_, restore_);
  g_clear_pointer(&restore_, webkit_user_script_unref);
  webkit_web_view_call_async_javascript_function(
      view_,
      "return new Promise((painted) => requestAnimationFrame(() => "
      "requestAnimationFrame(painted)));",
      -1, nullptr, nullptr, nullptr, cancellable_, painted, this);
}

void PageRestart::painted(GObject *view, GAsyncResult *result, gpointer self) {
  g_autoptr(GError) error = nullptr;
  g_autoptr(JSCValue) value =
      webkit_web_view_call_async_javascript_function_finish(
          WEBKIT_WEB_VIEW(view), result, &error);
  if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) {
    return;
  }
  static_cast<PageRestart *>(self)->finish();
}

void PageRestart::finish() {
  g_clear_signal_handler(&load_handler_, view_);
  g_clear_signal_handler(&draw_handler_, view_);
  if (restore_ != nullptr) {
    webkit_user_content_manager_remove_script(manager_, restore_);
    g_clear_pointer(&restore_, webkit_user_script_unref);
  }
  if (picture_) {
    picture_.reset();
    gtk_widget_queue_draw(GTK_WIDGET(view_));
  }
  running_ = false;
}

} // namespace vortema
