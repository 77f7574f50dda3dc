/*
 * Ties a web view to loads announced beforehand and reloads the page after its web process dies.
 * keep_on_own_page() hangs one OwnPage on the view and connects the signal handlers; it has to run
 * before expect_own_load(), which relies on that record. An announcement lets one navigation
 * through decide_policy(), and its time later tells reload_after_death() how long the page lasted.
 */
#include "page_guard.h"

#include "reload_backoff.h"

#include <algorithm>
#include <array>

namespace vortema {
namespace {

struct OwnPage {
  void (*load)(WebKitWebView *);
  // Set while the view's own load of its page is on its way.
  bool load_expected = false;
  ReloadBackoff backoff{};
  gint64 loaded_at_us = 0;
  // Source id of the waiting reload timer, 0 when none waits.
  guint pending_reload = 0;
};

OwnPage &own_page(WebKitWebView *view) {
  return *static_cast<OwnPage *>(
      g_object_get_data(G_OBJECT(view), "vortema-own-page"));
}

// The first navigation action uses up the announcement, so the next one needs its own. Other
// decisions, such as those for new windows, are ignored; TRUE keeps WebKit's default handling from
// running.
gboolean decide_policy(WebKitWebView *, WebKitPolicyDecision *decision,
                       WebKitPolicyDecisionType type, gpointer data) {
  auto &page = *static_cast<OwnPage *>(data);
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION &&
      page.load_expected) {
    page.load_expected = false;
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  return TRUE;
}

bool is_text_editing(WebKitContextMenuItem *item) {
  static constexpr std::array editing = {
      WEBKIT_CONTEXT_MENU_ACTION_COPY,
      WEBKIT_CONTEXT_MENU_ACTION_CUT,
      WEBKIT_CONTEXT_MENU_ACTION_PASTE,
      WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT,
      WEBKIT_CONTEXT_MENU_ACTION_DELETE,
      WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL,
      WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS,
      WEBKIT_CONTEXT_MENU_ACTION_UNICODE,
      WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI,
      WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS,
      WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND,
      WEBKIT_CONTEXT_MENU_ACTION_IGNORE_SPELLING,
      WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING,
      WEBKIT_CONTEXT_MENU_ACTION_IGNORE_GRAMMAR,
  };
  const auto action = webkit_context_menu_item_get_stock_action(item);
  return std::find(editing.begin(), editing.end(), action) != editing.end();
}

gboolean trim_context_menu(WebKitWebView *, WebKitContextMenu *menu, GdkEvent *,
                           WebKitHitTestResult *, gpointer) {
  keep_text_editing_entries(menu);
  // An empty menu is not shown at all.
  return webkit_context_menu_get_n_items(menu) == 0;
}

void reload_after_death(WebKitWebView *view,
                        WebKitWebProcessTerminationReason reason,
                        gpointer data) {
  auto &page = *static_cast<OwnPage *>(data);
  // A termination asked for through the API is deliberate and brings no reload. While a timer
  // waits, another death must not start a second one.
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API ||
      page.pending_reload != 0) {
    return;
  }
  const auto delay = page.backoff.after_death(
      std::chrono::microseconds(g_get_monotonic_time() - page.loaded_at_us));
  if (!delay) {
    return;
  }
  page.pending_reload = g_timeout_add(
      static_cast<guint>(delay->count()),
      +[](gpointer view_pointer) -> gboolean {
        auto *reloading = WEBKIT_WEB_VIEW(view_pointer);
        auto &own = own_page(reloading);
        // Cleared before the load: this source ends on return, and a stale id would block later
        // reloads.
        own.pending_reload = 0;
        own.load(reloading);
        return G_SOURCE_REMOVE;
      },
      view);
}

} // namespace

// The index moves on only past a kept item, since a removal shifts the next one into its place. A
// separator stays only if the last item kept was an entry: Back, separator, Copy, separator,
// separator, Reload becomes Copy, separator. So at most one separator can trail, and the last step
// removes it.
void keep_text_editing_entries(WebKitContextMenu *menu) {
  bool after_entry = false;
  for (guint i = 0; i < webkit_context_menu_get_n_items(menu);) {
    WebKitContextMenuItem *item =
        webkit_context_menu_get_item_at_position(menu, i);
    const bool separator = webkit_context_menu_item_is_separator(item);
    if (separator ? after_entry : is_text_editing(item)) {
      after_entry = !separator;
      ++i;
    } else {
      webkit_context_menu_remove(menu, item);
    }
  }
  const guint count = webkit_context_menu_get_n_items(menu);
  if (count > 0 &&
      webkit_context_menu_item_is_separator(
          webkit_context_menu_get_item_at_position(menu, count - 1))) {
    webkit_context_menu_remove(
        menu, webkit_context_menu_get_item_at_position(menu, count - 1));
  }
}

void keep_on_own_page(WebKitWebView *view, void (*load)(WebKitWebView *)) {
  auto *page = new OwnPage{load};
  g_object_set_data_full(
      G_OBJECT(view), "vortema-own-page", page, +[](gpointer data) {
        auto *own = static_cast<OwnPage *>(data);
        // The timer holds a bare pointer to the view, so it must not outlive it.
        if (own->pending_reload != 0) {
          g_source_remove(own->pending_reload);
        }
        delete own;
      });
  g_signal_connect(view, "decide-policy", G_CALLBACK(decide_policy), page);
  g_signal_connect(view, "create",
                   G_CALLBACK(+[](WebKitWebView *, WebKitNavigationAction *,
                                  gpointer) -> GtkWidget * { return nullptr; }),
                   nullptr);
  g_signal_connect(view, "context-menu", G_CALLBACK(trim_context_menu),
                   nullptr);
  g_signal_connect(view, "web-process-terminated",
                   G_CALLBACK(reload_after_death), page);
}

void expect_own_load(WebKitWebView *view) {
  auto &page = own_page(view);
  page.load_expected = true;
  // The page's lifetime counts from the announcement, not from the end of the load.
  page.loaded_at_us = g_get_monotonic_time();
}

} // namespace vortema
