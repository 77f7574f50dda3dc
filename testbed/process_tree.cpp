/*
 * Answers questions about processes from fresh reads of /proc, with nothing kept between calls.
 * The tree is built from one scan that records each process under its parent, and the search by
 * name filters that tree. Processes may come and go during a scan, so a result is a snapshot that
 * can already be out of date.
 */
#include "process_tree.h"

#include "proc_files.h"

#include <filesystem>
#include <fstream>

namespace vortema::testbed {

std::vector<int> process_tree(int root) {
  std::map<int, std::vector<int>> children;
  for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
    const std::string id = entry.path().filename();
    if (!is_number(id)) {
      continue;
    }
    const auto fields = stat_fields(entry.path() / "stat");
    // A process that went away since it was listed has no fields and is skipped.
    if (fields.size() > stat_parent) {
      children[std::stoi(fields[stat_parent])].push_back(std::stoi(id));
    }
  }
  std::vector<int> tree;
  if (std::filesystem::exists(proc_folder(root))) {
    tree.push_back(root);
  }
  // The list grows while it is walked, which makes the walk breadth-first: with 1 above 2 and 3,
  // and 4 below 2, it becomes 1, 2, 3, 4. Indexing stays valid when push_back reallocates.
  for (std::size_t i = 0; i < tree.size(); ++i) {
    for (int child : children[tree[i]]) {
      tree.push_back(child);
    }
  }
  return tree;
}

std::vector<int> descendants_named(int pid, const std::string &name) {
  std::vector<int> found;
  for (int process : process_tree(pid)) {
    if (process != pid && process_name(process) == name) {
      found.push_back(process);
    }
  }
  return found;
}

std::string process_name(int pid) {
  return first_line(proc_folder(pid) / "comm");
}

bool has_ended(int pid) {
  const auto fields = stat_fields(proc_folder(pid) / "stat");
  return fields.empty() || fields[stat_state] == "Z" ||
         fields[stat_state] == "X";
}

// Together with the pid this tells a process from a later one that was given the same number.
unsigned long long start_time_of(int pid) {
  const auto fields = stat_fields(proc_folder(pid) / "stat");
  return fields.size() > stat_start_time ? std::stoull(fields[stat_start_time])
                                         : 0;
}

std::map<std::string, std::string> environment_of(int pid) {
  std::ifstream environ(proc_folder(pid) / "environ", std::ios::binary);
  std::map<std::string, std::string> variables;
  std::string variable;
  // Entries end in NUL, not newline, and are split at the first '=': "A=b=c" gives A the value
  // "b=c". The kernel shows the environment the program was started with, not its later changes
  // through setenv.
  while (std::getline(environ, variable, '\0')) {
    const auto equals = variable.find('=');
    variables[variable.substr(0, equals)] = variable.substr(equals + 1);
  }
  return variables;
}

std::vector<int> processes_with_variable(const std::string &variable,
                                         const std::string &value) {
  std::vector<int> found;
  for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
    const std::string id = entry.path().filename();
    if (!is_number(id) || has_ended(std::stoi(id))) {
      continue;
    }
    // An environment that may not be read comes back empty, so such a process is not matched.
    const auto variables = environment_of(std::stoi(id));
    const auto it = variables.find(variable);
    if (it != variables.end() && it->second == value) {
      found.push_back(std::stoi(id));
    }
  }
  return found;
}

} // namespace vortema::testbed
