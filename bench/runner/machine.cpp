/*
 * Collects the facts about the machine that accompany the figures, from /proc, uname and the
 * Debian package database. A source that cannot be read leaves its text empty rather than stopping
 * the run.
 */
#include "machine.h"

#include "run_command.h"

#include <sys/utsname.h>

#include <fstream>
#include <thread>

namespace vortema::bench {
namespace {

// The installed version of a Debian package, or "" if it is not installed.
std::string package_version(const std::string &package) {
  std::string version =
      testbed::run_command({"dpkg-query", "-W", "-f=${Version}", package})
          .output;
  // Trailing newlines and spaces go, so a package without a version compares as empty and
  // this_machine can say so.
  while (!version.empty() &&
         (version.back() == '\n' || version.back() == ' ')) {
    version.pop_back();
  }
  return version;
}

} // namespace

std::string load_average() {
  std::ifstream in("/proc/loadavg");
  std::string one, five, fifteen;
  in >> one >> five >> fifteen;
  return one + " " + five + " " + fifteen;
}

Machine this_machine() {
  Machine machine;
  std::ifstream cpuinfo("/proc/cpuinfo");
  std::string line;
  while (std::getline(cpuinfo, line)) {
    if (line.starts_with("model name")) {
      // Skips the colon and the space after it; the first processor's entry stands for the rest.
      machine.cpu = line.substr(line.find(':') + 2);
      break;
    }
  }
  // Counts logical processors, and is 0 when the number cannot be determined.
  machine.cores = std::thread::hardware_concurrency();
  utsname names{};
  uname(&names);
  machine.kernel =
      std::string(names.sysname) + " " + names.release + " " + names.machine;
  for (const char *package : {"libgtk-3-0", "libwebkit2gtk-4.1-0", "chromium",
                              "xvfb", "libgl1-mesa-dri"}) {
    const auto version = package_version(package);
    machine.packages.push_back(std::string(package) + " " +
                               (version.empty() ? "(not installed)" : version));
  }
  return machine;
}

} // namespace vortema::bench
