#pragma once

#include <string>
#include <vector>

namespace vortema {

// Where a private scratch folder may be made, in the order to try: the
// temporary folder the environment names, the user's runtime folder, then
// /tmp. A folder that is missing, read-only or not the user's to write in
// gives way to the next. Unset or empty values are left out, and no folder
// comes twice.
std::vector<std::string> scratch_folder_candidates(const char *tmpdir,
                                                   const char *runtime_folder);

} // namespace vortema
