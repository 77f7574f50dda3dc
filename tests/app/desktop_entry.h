#pragma once

#include <string>

namespace vortema::testing {

// The desktop entry that the package installs (data/).

// The id of the app's desktop entry: its file name without ".desktop".
std::string desktop_entry_id();

// The value of a key in the [Desktop Entry] group of the app's desktop entry,
// or "" if it has none.
std::string desktop_entry_value(const std::string &key);

} // namespace vortema::testing
