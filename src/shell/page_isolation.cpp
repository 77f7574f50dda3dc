#include "page_isolation.h"

#include "folder_removal.h"

#include <glib/gstdio.h>

#include <string_view>

namespace vortema {
namespace {

// One rule that matches every address: nothing the page asks for is loaded.
constexpr std::string_view block_everything =
    R"([{"trigger":{"url-filter":".*"},"action":{"type":"block"}}])";

void filter_saved(GObject *store, GAsyncResult *result, gpointer data) {
  g_autoptr(GTask) task = G_TASK(data);
  g_autoptr(GError) error = nullptr;
  WebKitUserContentFilter *filter =
      webkit_user_content_filter_store_save_finish(
          WEBKIT_USER_CONTENT_FILTER_STORE(store), result, &error);
  remove_folder_of_files(static_cast<const char *>(g_task_get_task_data(task)));
  if (filter == nullptr) {
    g_task_return_error(task, static_cast<GError *>(g_steal_pointer(&error)));
    return;
  }
  g_task_return_pointer(task, filter, g_object_unref);
}

} // namespace

void sandbox_web_processes(WebKitWebContext *context) {
  webkit_web_context_set_sandbox_enabled(context, TRUE);
}

// WebKit compiles rule lists only through a store that keeps them in a
// folder. The compiled list is mapped into memory when it is made, so a
// private folder that is gone again before the page loads is enough:
// nothing stays behind on disk.
void compile_request_filter(GCancellable *cancellable,
                            GAsyncReadyCallback callback, gpointer data) {
  g_autoptr(GTask) task = g_task_new(nullptr, cancellable, callback, data);
  GError *error = nullptr;
  char *folder = g_dir_make_tmp("vortema-XXXXXX", &error);
  if (folder == nullptr) {
    g_task_return_error(task, error);
    return;
  }
  g_task_set_task_data(task, folder, g_free);
  g_autoptr(WebKitUserContentFilterStore) store =
      webkit_user_content_filter_store_new(folder);
  g_autoptr(GBytes) rules =
      g_bytes_new_static(block_everything.data(), block_everything.size());
  webkit_user_content_filter_store_save(store, "block-every-request", rules,
                                        cancellable, filter_saved,
                                        g_steal_pointer(&task));
}

WebKitUserContentFilter *compile_request_filter_finish(GAsyncResult *result,
                                                       GError **error) {
  return static_cast<WebKitUserContentFilter *>(
      g_task_propagate_pointer(G_TASK(result), error));
}

} // namespace vortema
