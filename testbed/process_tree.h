#pragma once

#include <map>
#include <string>
#include <vector>

namespace vortema::testbed {

// The kernel cuts process names to 15 characters.
inline constexpr const char *web_process_name = "WebKitWebProces";

// A process and every process below it, at any depth, parents before their
// children; empty if `root` is gone.
std::vector<int> process_tree(int root);

// The processes below `pid` (at any depth) whose name is `name`.
std::vector<int> descendants_named(int pid, const std::string &name);

// The command name of a process ("" once it is gone).
std::string process_name(int pid);

// Whether a process has ended: gone, or a zombie waiting for its parent.
bool has_ended(int pid);

// When a process started, in clock ticks since the machine booted; 0 once it
// is gone.
unsigned long long start_time_of(int pid);

std::map<std::string, std::string> environment_of(int pid);

// The running processes whose environment gives `variable` this value.
std::vector<int> processes_with_variable(const std::string &variable,
                                         const std::string &value);

} // namespace vortema::testbed
