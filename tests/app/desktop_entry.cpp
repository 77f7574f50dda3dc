/*
 * Takes the id from the path in DESKTOP_ENTRY alone, without opening the file, and looks up values
 * by reading the file afresh on each call.
 */
#include "desktop_entry.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace vortema::testing {

std::string desktop_entry_id() {
  return std::filesystem::path(DESKTOP_ENTRY).stem().string();
}

std::string desktop_entry_value(const std::string &key) {
  std::ifstream entry(DESKTOP_ENTRY);
  if (!entry) {
    throw std::runtime_error(std::string("cannot read ") + DESKTOP_ENTRY);
  }
  bool in_group = false;
  for (std::string line; std::getline(entry, line);) {
    if (line.starts_with('[')) {
      // Another group's header clears the flag, so its keys of the same name are passed over.
      in_group = line == "[Desktop Entry]";
    } else if (in_group && line.starts_with(key + "=")) {
      // The "=" in the match keeps "Name" from taking a "Name[de]=" line.
      return line.substr(key.size() + 1);
    }
  }
  return "";
}

} // namespace vortema::testing
