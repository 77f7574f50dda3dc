#include "caret_rest.h"

#include "assets.h"
#include "caret_timeout.h"

#include <glib.h>

#include <chrono>
#include <string>

namespace vortema {
namespace {

constexpr const char *blink = "gtk-cursor-blink";
constexpr const char *blink_time = "gtk-cursor-blink-time";
constexpr const char *blink_timeout = "gtk-cursor-blink-timeout";
// The caret script runs in a world of its own: the page neither sees it nor
// can change what it calls.
constexpr const char *script_world = "vortema-caret";

CaretBlinkSettings desktop_settings(GtkSettings *settings) {
  gboolean blinks = TRUE;
  CaretBlinkSettings read;
  g_object_get(settings, blink, &blinks, blink_time, &read.blink_time_ms,
               blink_timeout, &read.blink_timeout_s, nullptr);
  read.blink = blinks;
  return read;
}

gboolean is_input(GdkEvent *event) {
  switch (event->type) {
  case GDK_KEY_PRESS:
  case GDK_BUTTON_PRESS:
  case GDK_SCROLL:
  case GDK_TOUCH_BEGIN:
    return TRUE;
  default:
    return FALSE;
  }
}

} // namespace

CaretRest::CaretRest(WebKitWebView *view)
    : view_(view), settings_(gtk_settings_get_default()) {
  for (const char *name : {blink, blink_time, blink_timeout}) {
    const std::string signal = std::string("notify::") + name;
    g_signal_connect_swapped(
        settings_, signal.c_str(),
        G_CALLBACK(+[](CaretRest *self) { self->settings_changed(); }), this);
  }
  g_signal_connect(view_, "event",
                   G_CALLBACK(+[](GtkWidget *, GdkEvent *event, gpointer self) {
                     if (is_input(event)) {
                       static_cast<CaretRest *>(self)->input();
                     }
                     return FALSE;
                   }),
                   this);
  input();
}

CaretRest::~CaretRest() {
  g_signal_handlers_disconnect_by_data(settings_, this);
  g_signal_handlers_disconnect_by_data(view_, this);
  stop_timer();
  if (resting_) {
    hand_back_blinking();
  }
}

void CaretRest::input() {
  last_input_us_ = g_get_monotonic_time();
  if (resting_) {
    wake();
  } else if (timer_ == 0) {
    wait_for_rest();
  }
}

void CaretRest::wait_for_rest() {
  stop_timer();
  const auto since_input = std::chrono::milliseconds(
      (g_get_monotonic_time() - last_input_us_) / 1000);
  const auto wait = time_to_rest(desktop_settings(settings_), since_input);
  if (wait.count() == 0) {
    rest();
    return;
  }
  timer_ = g_timeout_add(
      static_cast<guint>(wait.count()),
      +[](gpointer self) {
        auto *rest = static_cast<CaretRest *>(self);
        rest->timer_ = 0;
        rest->wait_for_rest();
        return G_SOURCE_REMOVE;
      },
      this);
}

void CaretRest::stop_timer() {
  if (timer_ != 0) {
    g_source_remove(timer_);
    timer_ = 0;
  }
}

void CaretRest::rest() {
  stop_timer();
  g_object_freeze_notify(G_OBJECT(settings_));
  changing_ = true;
  hold_steady();
  g_object_thaw_notify(G_OBJECT(settings_));
  changing_ = false;
  restart_caret();
}

void CaretRest::hold_steady() {
  g_object_set(settings_, blink, TRUE, blink_time, resting_blink_time_ms,
               nullptr);
  resting_ = true;
}

// The first input after a rest gives the desktop its settings back and
// starts the blinking again, or rests on if blinking is off there now.
void CaretRest::wake() {
  // WebKit hears only the values in force once this is done.
  g_object_freeze_notify(G_OBJECT(settings_));
  changing_ = true;
  hand_back_blinking();
  resting_ = false;
  if (!desktop_settings(settings_).blink) {
    hold_steady();
  }
  g_object_thaw_notify(G_OBJECT(settings_));
  changing_ = false;
  if (!resting_) {
    restart_caret();
    wait_for_rest();
  }
}

void CaretRest::hand_back_blinking() {
  gtk_settings_reset_property(settings_, blink);
  gtk_settings_reset_property(settings_, blink_time);
}

// A change on the desktop while the caret blinks: blinking switched off
// rests it now, a new timeout counts from the last input. While it rests,
// only the timeout can change here, and it counts from the next input.
void CaretRest::settings_changed() {
  if (!changing_ && !resting_) {
    wait_for_rest();
  }
}

void CaretRest::restart_caret() {
  const auto script = assets::caret_restart();
  webkit_web_view_evaluate_javascript(
      view_, script.data(), static_cast<gssize>(script.size()), script_world,
      nullptr, nullptr, nullptr, nullptr);
}

} // namespace vortema
