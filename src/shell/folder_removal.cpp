/*
 * Deletes a folder's direct entries, then the folder itself; errors go unreported, and g_rmdir()
 * leaves a folder that still has entries.
 */
#include "folder_removal.h"

#include <glib.h>
#include <glib/gstdio.h>

namespace vortema {

void remove_folder_of_files(const char *path) {
  if (g_autoptr(GDir) folder = g_dir_open(path, 0, nullptr)) {
    while (const char *name = g_dir_read_name(folder)) {
      g_autofree char *file = g_build_filename(path, name, nullptr);
      g_remove(file);
    }
  }
  g_rmdir(path);
}

} // namespace vortema
