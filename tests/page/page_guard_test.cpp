// The view shows the app's own page and nothing else, whatever tries to
// navigate it away.
#include "context_menu.h"
#include "page_scripts.h"
#include "page_view.h"

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

namespace vortema::testing {
namespace {

// The real page with the script of these tests (scripts/page_guard.js).
struct OwnPageView : PageView {
  // The base constructor has already waited for the page to load, so the functions the tests below
  // call by name can be added here.
  OwnPageView() { install(page_scripts::page_guard()); }
};

// Compares as one opaque string. If the script call failed, eval() has yielded null and get()
// throws, which fails the test.
std::string state(PageView &page) {
  return page.call("pageState").get<std::string>();
}

// The name is both the argument for the page and the suffix of the test's name, so it must be
// unique and hold only letters, digits or underscores.
struct Attempt {
  const char *name; // a way that attemptToLeave() knows
};

class RefusedNavigation : public ::testing::TestWithParam<Attempt> {};

TEST_P(RefusedNavigation, LeavesThePageAndItsStateAsTheyWere) {
  OwnPageView page;
  page.call("drawNamed", "Kept");
  const std::string before = state(page);
  page.call("attemptToLeave", GetParam().name);
  // Navigation is asynchronous, so one that got through needs this time to show before the state
  // is compared.
  page.spin(std::chrono::milliseconds(500));
  // A newly loaded document would not have the installed pageState(), so the call itself would
  // fail there.
  EXPECT_EQ(state(page), before);
  EXPECT_EQ(page.call("channelType"), "function");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedNavigation,
    ::testing::Values(Attempt{"LocationAssignment"}, Attempt{"LocationToFile"},
                      Attempt{"Reload"}, Attempt{"LinkClick"},
                      Attempt{"FormSubmit"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(OwnPage, WindowOpenCreatesNoWindow) {
  OwnPageView page;
  EXPECT_EQ(page.call("openWindow"), true);
}

TEST(OwnPage, DroppedFileOrLinkLoadIsRefused) {
  // A drop onto the view asks it to load what was dropped.
  OwnPageView page;
  const std::string before = state(page);
  // One snapshot serves both addresses, so the second check also covers anything the first load
  // left behind.
  for (const char *uri : {"file:///etc/hostname", "https://example.com/"}) {
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(page.view()), uri);
    page.spin(std::chrono::milliseconds(300));
    EXPECT_EQ(state(page), before) << uri;
  }
}

TEST(OwnPage, ContextMenuKeepsOnlyTextEditing) {
  using Entry = WebKitContextMenuAction;
  // Stands for a separator both when the menu is built and when it is read back, so that a menu
  // compares as a flat list.
  const Entry separator = WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION;
  // Removing just the unwanted entries would leave a separator at the start, two in a row around
  // the link entry and one at the end. The expected result has a single one, between Paste and
  // Select All.
  const std::vector<Entry> offered = {
      WEBKIT_CONTEXT_MENU_ACTION_GO_BACK,
      WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD,
      WEBKIT_CONTEXT_MENU_ACTION_STOP,
      WEBKIT_CONTEXT_MENU_ACTION_RELOAD,
      separator,
      WEBKIT_CONTEXT_MENU_ACTION_CUT,
      WEBKIT_CONTEXT_MENU_ACTION_COPY,
      WEBKIT_CONTEXT_MENU_ACTION_PASTE,
      separator,
      WEBKIT_CONTEXT_MENU_ACTION_OPEN_LINK,
      separator,
      WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL,
      separator,
      WEBKIT_CONTEXT_MENU_ACTION_INSPECT_ELEMENT};
  WebKitContextMenu *menu = webkit_context_menu_new();
  for (const Entry entry : offered) {
    webkit_context_menu_append(
        menu, entry == separator
                  ? webkit_context_menu_item_new_separator()
                  : webkit_context_menu_item_new_from_stock_action(entry));
  }
  keep_text_editing_entries(menu);
  std::vector<Entry> kept;
  // The list belongs to the menu, so it has to be read before the menu is released.
  for (GList *item = webkit_context_menu_get_items(menu); item != nullptr;
       item = item->next) {
    auto *entry = WEBKIT_CONTEXT_MENU_ITEM(item->data);
    kept.push_back(webkit_context_menu_item_is_separator(entry)
                       ? separator
                       : webkit_context_menu_item_get_stock_action(entry));
  }
  g_object_unref(menu);
  EXPECT_EQ(kept,
            (std::vector<Entry>{WEBKIT_CONTEXT_MENU_ACTION_CUT,
                                WEBKIT_CONTEXT_MENU_ACTION_COPY,
                                WEBKIT_CONTEXT_MENU_ACTION_PASTE, separator,
                                WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL}));
}

} // namespace
} // namespace vortema::testing
