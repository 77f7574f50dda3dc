#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vortema {

// Tells whether a folder is there and the user may make files in it.
using FolderCheck = std::function<bool(const std::string &path)>;

// The temporary folder to give the app and WebKit in place of the one the
// environment names (`tmpdir`, null when unset: /tmp then), where that one
// is missing, read-only or not the user's to write in: the user's runtime
// folder, then /tmp. None where the folder named will do, or where no
// folder will (what needs one then fails, and says so).
std::optional<std::string>
temporary_folder_in_place_of(const char *tmpdir, const char *runtime_folder,
                             const FolderCheck &writable);

} // namespace vortema
