/*
 * Lists folder names in order of preference from two optional values and a fixed last one; the
 * disk is not looked at.
 */
#include "scratch_folders.h"

#include <algorithm>

namespace vortema {

std::vector<std::string> scratch_folder_candidates(const char *tmpdir,
                                                   const char *runtime_folder) {
  std::vector<std::string> folders;
  for (const char *folder : {tmpdir, runtime_folder, "/tmp"}) {
    // Null is tested first, as the later tests read the string. With /tmp and /run/user/1000
    // given, the closing /tmp is dropped as a repeat.
    if (folder != nullptr && *folder != '\0' &&
        std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.emplace_back(folder);
    }
  }
  return folders;
}

} // namespace vortema
