/*
 * Finds this process's instance folders by their name prefix and hands each to
 * remove_folder_of_files().
 */
#include "sandbox_leftovers.h"

#include "folder_removal.h"

#include <glib.h>
#include <glib/gstdio.h>

#include <unistd.h>

namespace vortema {
void remove_sandbox_leftovers() {
  g_autofree char *instances =
      g_build_filename(g_get_user_runtime_dir(), ".flatpak", nullptr);
  // The closing dash keeps other processes' folders out: for process 412, the prefix webkit-412-
  // does not match webkit-4120-1.
  g_autofree char *own =
      g_strdup_printf("webkit-%d-", static_cast<int>(getpid()));
  if (g_autoptr(GDir) folder = g_dir_open(instances, 0, nullptr)) {
    while (const char *name = g_dir_read_name(folder)) {
      if (g_str_has_prefix(name, own)) {
        g_autofree char *instance = g_build_filename(instances, name, nullptr);
        remove_folder_of_files(instance);
      }
    }
  }
  g_rmdir(instances); // only if empty
}

} // namespace vortema
