#pragma once

#include <gio/gio.h>

#include <optional>

namespace vortema {

// Finds out whether WebKit's bubblewrap sandbox can start here, before
// WebKit commits to it: where bwrap is missing or may not make the
// namespaces the sandbox needs (no unprivileged user namespaces, a
// container's seccomp profile), WebKit would end the app a moment after its
// window shows. The trial runs while the window is being built.
class SandboxProbe {
public:
  // Starts the trial.
  SandboxProbe();
  ~SandboxProbe();
  SandboxProbe(const SandboxProbe &) = delete;
  SandboxProbe &operator=(const SandboxProbe &) = delete;
  SandboxProbe(SandboxProbe &&) = delete;
  SandboxProbe &operator=(SandboxProbe &&) = delete;

  // Whether the page can run in the sandbox; waits for the trial the first
  // time. Where it cannot, says so and why in one line on standard error.
  bool usable();

private:
  GSubprocess *trial_ = nullptr;
  GError *start_error_ = nullptr;
  std::optional<bool> usable_;
};

} // namespace vortema
