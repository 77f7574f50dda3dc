/*
 * Small parsers for /proc text in which an unreadable file yields an empty result or 0 instead of
 * an error, since a process can vanish between being listed and being read.
 */
#include "proc_files.h"

#include <fstream>
#include <sstream>

namespace vortema::testbed {

std::filesystem::path proc_folder(int pid) {
  return std::filesystem::path("/proc") / std::to_string(pid);
}

bool is_number(const std::string &text) {
  return !text.empty() &&
         text.find_first_not_of("0123456789") == std::string::npos;
}

std::string first_line(const std::filesystem::path &file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

std::vector<std::string> stat_fields(const std::filesystem::path &file) {
  const std::string line = first_line(file);
  // The name may itself hold parentheses, so the last one counts: "7 (a) b) S 1" gives "S", "1".
  const auto close = line.rfind(')');
  if (close == std::string::npos || close + 2 > line.size()) {
    return {};
  }
  std::istringstream rest(line.substr(close + 2));
  std::vector<std::string> fields;
  std::string field;
  while (rest >> field) {
    fields.push_back(field);
  }
  return fields;
}

long long key_value(const std::filesystem::path &file, const std::string &key) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (line.starts_with(key)) {
      // stoll skips the blanks before the number and stops at a unit such as "kB".
      return std::stoll(line.substr(key.size()));
    }
  }
  return 0;
}

} // namespace vortema::testbed
