#pragma once

#include <map>
#include <string>
#include <vector>

namespace vortema::testing {

// The kernel cuts process names to 15 characters.
inline constexpr const char *web_process_name = "WebKitWebProces";

// The processes below `pid` (at any depth) whose name is `name`.
std::vector<int> descendants_named(int pid, const std::string &name);

std::map<std::string, std::string> environment_of(int pid);

// The proportional set size of a process, in KiB (0 if it is gone).
long proportional_set_size_kib(int pid);

} // namespace vortema::testing
