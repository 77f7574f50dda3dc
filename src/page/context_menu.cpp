/*
 * Filters the context menu just before WebKit shows it. The signal handler edits the proposed menu
 * in place, keeping entries by their stock action and then tidying the separators, and stops the
 * menu if nothing is left.
 */
#include "context_menu.h"

#include <algorithm>
#include <array>

namespace vortema {
namespace {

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
  return std::ranges::find(editing, action) != editing.end();
}

} // namespace

void offer_only_text_editing(WebKitWebView *view) {
  g_signal_connect(
      view, "context-menu",
      G_CALLBACK(+[](WebKitWebView *, WebKitContextMenu *menu, GdkEvent *,
                     WebKitHitTestResult *, gpointer) -> gboolean {
        keep_text_editing_entries(menu);
        // TRUE tells WebKit the signal is handled, so no menu appears; FALSE lets the trimmed one
        // show.
        return webkit_context_menu_get_n_items(menu) == 0;
      }),
      nullptr);
}

// One pass over the menu: Back, separator, Copy, separator, separator, Inspect becomes Copy,
// separator, and the step after the loop leaves Copy alone.
void keep_text_editing_entries(WebKitContextMenu *menu) {
  bool after_entry = false;
  // The index moves only past a kept item, because a removal shifts the next item into the same
  // position. The count is read afresh each time for the same reason.
  for (guint i = 0; i < webkit_context_menu_get_n_items(menu);) {
    WebKitContextMenuItem *item =
        webkit_context_menu_get_item_at_position(menu, i);
    const bool separator = webkit_context_menu_item_is_separator(item);
    // A separator stays only straight after a kept entry, which rules out leading and doubled
    // ones.
    if (separator ? after_entry : is_text_editing(item)) {
      after_entry = !separator;
      ++i;
    } else {
      webkit_context_menu_remove(menu, item);
    }
  }
  // At most one separator can be left at the end, so a single removal is enough.
  const guint count = webkit_context_menu_get_n_items(menu);
  if (count > 0 &&
      webkit_context_menu_item_is_separator(
          webkit_context_menu_get_item_at_position(menu, count - 1))) {
    webkit_context_menu_remove(
        menu, webkit_context_menu_get_item_at_position(menu, count - 1));
  }
}

} // namespace vortema
