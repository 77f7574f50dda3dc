#pragma once

namespace vortema {

// Empties and removes a folder that holds only files; what cannot be
// removed stays.
void remove_folder_of_files(const char *path);

} // namespace vortema
