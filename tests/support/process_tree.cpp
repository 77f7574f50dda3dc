/*
 * Reads facts about running processes from the text files under /proc. The search for descendants
 * scans the numeric entries there and climbs from each one with the right name through its parent
 * ids, while the other two readers each parse one file of one process. A file that cannot be
 * opened gives an empty or zero result.
 */
#include "process_tree.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vortema::testing {
namespace {

// The name and parent of a process, from /proc.
std::pair<std::string, int> name_and_parent(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  const auto open = line.find('(');
  // A name may itself hold parentheses, so it ends at the last one: "7 (a) b) S 1" gives the name
  // "a) b" and the parent 1.
  const auto close = line.rfind(')');
  if (open == std::string::npos || close == std::string::npos) {
    return {"", 0};
  }
  std::istringstream rest(line.substr(close + 2));
  std::string state;
  int parent = 0;
  rest >> state >> parent;
  return {line.substr(open + 1, close - open - 1), parent};
}

} // namespace

std::vector<int> descendants_named(int pid, const std::string &name) {
  std::vector<int> found;
  for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
    const std::string id = entry.path().filename();
    if (id.find_first_not_of("0123456789") != std::string::npos ||
        name_and_parent(std::stoi(id)).first != name) {
      continue;
    }
    int ancestor = std::stoi(id);
    // Pid 1 and the 0 of an unreadable process both end the climb.
    while (ancestor > 1 && ancestor != pid) {
      ancestor = name_and_parent(ancestor).second;
    }
    if (ancestor == pid) {
      found.push_back(std::stoi(id));
    }
  }
  return found;
}

std::map<std::string, std::string> environment_of(int pid) {
  std::ifstream environ("/proc/" + std::to_string(pid) + "/environ",
                        std::ios::binary);
  std::map<std::string, std::string> variables;
  std::string variable;
  while (std::getline(environ, variable, '\0')) {
    const auto equals = variable.find('=');
    variables[variable.substr(0, equals)] = variable.substr(equals + 1);
  }
  return variables;
}

long proportional_set_size_kib(int pid) {
  std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
  std::string line;
  while (std::getline(rollup, line)) {
    // The colon keeps longer field names such as "Pss_Anon:" from matching.
    if (line.starts_with("Pss:")) {
      return std::stol(line.substr(4));
    }
  }
  return 0;
}

} // namespace vortema::testing
