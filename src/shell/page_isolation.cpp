#include "page_isolation.h"

#include "fatal.h"

#include <glib/gstdio.h>

#include <string>
#include <string_view>

namespace vortema {
namespace {

// One rule that matches every address: nothing the page asks for is loaded.
constexpr std::string_view block_everything =
    R"([{"trigger":{"url-filter":".*"},"action":{"type":"block"}}])";

struct Compiled {
  WebKitUserContentFilter *filter = nullptr;
  GError *error = nullptr;
  bool done = false;
};

// Empties and removes a folder that holds only files.
void remove_folder(const char *path) {
  if (g_autoptr(GDir) folder = g_dir_open(path, 0, nullptr)) {
    while (const char *name = g_dir_read_name(folder)) {
      g_autofree char *file = g_build_filename(path, name, nullptr);
      g_remove(file);
    }
  }
  g_rmdir(path);
}

// WebKit compiles rule lists only through a store that keeps them in a
// folder. The compiled list is mapped into memory when it is made, so a
// private folder that is gone again before the page loads is enough:
// nothing stays behind on disk.
WebKitUserContentFilter *compile_request_filter(GError **error) {
  g_autofree char *folder = g_dir_make_tmp("vortema-XXXXXX", error);
  if (folder == nullptr) {
    return nullptr;
  }
  g_autoptr(WebKitUserContentFilterStore) store =
      webkit_user_content_filter_store_new(folder);
  g_autoptr(GBytes) rules =
      g_bytes_new_static(block_everything.data(), block_everything.size());
  Compiled compiled;
  webkit_user_content_filter_store_save(
      store, "block-every-request", rules, nullptr,
      +[](GObject *source, GAsyncResult *result, gpointer data) {
        auto &out = *static_cast<Compiled *>(data);
        out.filter = webkit_user_content_filter_store_save_finish(
            WEBKIT_USER_CONTENT_FILTER_STORE(source), result, &out.error);
        out.done = true;
      },
      &compiled);
  // The page must not run before the filter is in place.
  while (!compiled.done) {
    g_main_context_iteration(nullptr, TRUE);
  }
  remove_folder(folder);
  if (compiled.error != nullptr) {
    g_propagate_error(error, compiled.error);
  }
  return compiled.filter;
}

} // namespace

void isolate_page(WebKitWebContext *context,
                  WebKitUserContentManager *manager) {
  webkit_web_context_set_sandbox_enabled(context, TRUE);

  g_autoptr(GError) error = nullptr;
  g_autoptr(WebKitUserContentFilter) filter = compile_request_filter(&error);
  if (filter == nullptr) {
    fatal(std::string("the page's request filter could not be made: ") +
          (error != nullptr ? error->message : "unknown error"));
  }
  webkit_user_content_manager_add_filter(manager, filter);
}

} // namespace vortema
