#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// Reading the files of /proc, for the process tree and usage readers.
namespace vortema::testbed {

// /proc/PID
std::filesystem::path proc_folder(int pid);

bool is_number(const std::string &text);

std::string first_line(const std::filesystem::path &file);

// The fields of a stat file after the command name (which may hold spaces):
// field 3 of stat(5) and on; empty if the file cannot be read.
std::vector<std::string> stat_fields(const std::filesystem::path &file);
// Positions in stat_fields().
inline constexpr std::size_t stat_state = 0;       // field 3
inline constexpr std::size_t stat_parent = 1;      // field 4
inline constexpr std::size_t stat_utime = 11;      // field 14, in clock ticks
inline constexpr std::size_t stat_stime = 12;      // field 15, in clock ticks
inline constexpr std::size_t stat_start_time = 19; // field 22, in clock ticks

// The number after `key` on the line that starts with it, in a file of
// "Key: value" lines such as status or smaps_rollup; 0 if there is none.
long long key_value(const std::filesystem::path &file, const std::string &key);

} // namespace vortema::testbed
