/*
 * Ties the view to one page text through its signals. A load raises a flag that lets exactly one
 * navigation through, and the policy handler lowers it again. When the web process dies, the time
 * since the last load decides the delay of a timer, which calls the same load.
 */
#include "page_keeper.h"

namespace vortema {

PageKeeper::PageKeeper(WebKitWebView *view, std::string page_text)
    : view_(view), page_text_(std::move(page_text)) {
  g_signal_connect(view_, "decide-policy", G_CALLBACK(decide_policy), this);
  g_signal_connect(view_, "create",
                   G_CALLBACK(+[](WebKitWebView *, WebKitNavigationAction *,
                                  gpointer) -> GtkWidget * { return nullptr; }),
                   this);
  g_signal_connect(view_, "web-process-terminated",
                   G_CALLBACK(web_process_terminated), this);
}

PageKeeper::~PageKeeper() {
  g_signal_handlers_disconnect_by_data(view_, this);
  // The timer holds a bare pointer to this object, so it must not fire after destruction.
  g_clear_handle_id(&pending_reload_, g_source_remove);
}

void PageKeeper::load() {
  // Raised before the load is asked for, so that the policy handler finds it set when the
  // navigation comes up for decision.
  load_expected_ = true;
  loaded_at_us_ = g_get_monotonic_time();
  webkit_web_view_load_html(view_, page_text_.c_str(), nullptr);
}

gboolean PageKeeper::decide_policy(WebKitWebView *,
                                   WebKitPolicyDecision *decision,
                                   WebKitPolicyDecisionType type,
                                   gpointer self) {
  auto &keeper = *static_cast<PageKeeper *>(self);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      keeper.load_expected_) {
    // Used up at once: a later navigation started by the page finds the flag down and is refused.
    keeper.load_expected_ = false;
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  // TRUE marks the decision as made here, for refusals too, so WebKit's default handling does not
  // follow.
  return TRUE;
}

void PageKeeper::web_process_terminated(
    WebKitWebView *, WebKitWebProcessTerminationReason reason, gpointer self) {
  auto &keeper = *static_cast<PageKeeper *>(self);
  // A termination the app asked for needs no reload, and a reload already waiting must not get a
  // second timer, whose id would overwrite the first.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API ||
      keeper.pending_reload_ != 0) {
    return;
  }
  const auto delay = keeper.backoff_.after_death(
      std::chrono::microseconds(g_get_monotonic_time() - keeper.loaded_at_us_));
  if (!delay) {
    return;
  }
  keeper.pending_reload_ = g_timeout_add(
      static_cast<guint>(delay->count()),
      +[](gpointer data) -> gboolean {
        auto &reloading = *static_cast<PageKeeper *>(data);
        // Returning G_SOURCE_REMOVE ends this timer, so its id is cleared first; a stale one would
        // make later deaths look already handled and the destructor remove a source that is gone.
        reloading.pending_reload_ = 0;
        reloading.load();
        return G_SOURCE_REMOVE;
      },
      &keeper);
}

} // namespace vortema
