// The view shows the app's own page and nothing else, whatever tries to
// navigate it away.
#include "page_guard.h"
#include "page_view.h"

#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

namespace vortema::testing {
namespace {

// Draws once so that the page holds state worth losing; returns the prompt.
std::string draw(PageView &page) {
  return page
      .eval("document.getElementById('projectName').value = 'Kept';"
            "doRandomize(); return rawPrompt;")
      .get<std::string>();
}

std::string state(PageView &page) {
  return page
      .eval(
          "return location.href + '|' + document.getElementById('projectName')"
          ".value + '|' + rawPrompt;")
      .get<std::string>();
}

struct Attempt {
  const char *name;
  const char *script;
};

class RefusedNavigation : public ::testing::TestWithParam<Attempt> {};

TEST_P(RefusedNavigation, LeavesThePageAndItsStateAsTheyWere) {
  PageView page;
  draw(page);
  const std::string before = state(page);
  page.eval(GetParam().script);
  page.spin(std::chrono::milliseconds(500));
  EXPECT_EQ(state(page), before);
  EXPECT_EQ(page.eval("return typeof window.ipc.postMessage;"), "function");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedNavigation,
    ::testing::Values(
        Attempt{"LocationAssignment", "location.href = 'about:blank';"},
        Attempt{"LocationToFile", "location.assign('file:///etc/hostname');"},
        Attempt{"Reload", "location.reload();"},
        Attempt{"LinkClick",
                "const a = document.createElement('a');"
                "a.href = 'about:blank'; document.body.append(a); a.click();"},
        Attempt{"FormSubmit",
                "const f = document.createElement('form');"
                "f.action = 'about:blank'; document.body.append(f);"
                "f.submit();"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(OwnPage, WindowOpenCreatesNoWindow) {
  PageView page;
  EXPECT_EQ(page.eval("return window.open('data:text/html,x') === null;"),
            true);
}

TEST(OwnPage, DroppedFileOrLinkLoadIsRefused) {
  // A drop onto the view asks it to load what was dropped.
  PageView page;
  const std::string before = state(page);
  for (const char *uri : {"file:///etc/hostname", "https://example.com/"}) {
    webkit_web_view_load_uri(WEBKIT_WEB_VIEW(page.view()), uri);
    page.spin(std::chrono::milliseconds(300));
    EXPECT_EQ(state(page), before) << uri;
  }
}

TEST(OwnPage, ContextMenuKeepsOnlyTextEditing) {
  using Entry = WebKitContextMenuAction;
  const Entry separator = WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION;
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
