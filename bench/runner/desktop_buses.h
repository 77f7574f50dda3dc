#pragma once

#include "child_process.h"

#include <optional>
#include <string>

namespace vortema::bench {

// A desktop session's buses for one subject, started by `script`
// (bench/desktop-buses): a private session bus with the accessibility bus
// on it, ready when constructed, kept until this object goes away.
class DesktopBuses {
public:
  explicit DesktopBuses(const std::string &script);
  DesktopBuses(const DesktopBuses &) = delete;
  DesktopBuses &operator=(const DesktopBuses &) = delete;
  DesktopBuses(DesktopBuses &&) = delete;
  DesktopBuses &operator=(DesktopBuses &&) = delete;

  const std::string &address() const { return address_; }
  // The script's process, the parent of every process of the buses.
  int pid() const { return script_->pid(); }

private:
  std::optional<testbed::ChildProcess> script_;
  std::string address_;
};

} // namespace vortema::bench
