/*
 * Picks a replacement temporary folder by asking the caller's check about one candidate after
 * another, stopping at the first that passes.
 */
#include "temporary_folder.h"

namespace vortema {

std::optional<std::string>
temporary_folder_in_place_of(const char *tmpdir, const char *runtime_folder,
                             const FolderCheck &writable) {
  const std::string named =
      tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
  if (writable(named)) {
    return std::nullopt;
  }
  // A candidate equal to the named folder is skipped, since it has just failed the check: with
  // tmpdir unset, /tmp is not tried twice.
  for (const char *folder : {runtime_folder, "/tmp"}) {
    if (folder != nullptr && *folder != '\0' && folder != named &&
        writable(folder)) {
      return folder;
    }
  }
  return std::nullopt;
}

} // namespace vortema
