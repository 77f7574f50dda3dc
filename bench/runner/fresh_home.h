#pragma once

#include "child_environment.h"

#include <filesystem>
#include <string>

namespace vortema::bench {

// A fresh folder for one start of a program, serving as its home and its
// XDG folders, removed with everything in it afterwards.
class WorkFolder {
public:
  WorkFolder();
  ~WorkFolder();
  WorkFolder(const WorkFolder &) = delete;
  WorkFolder &operator=(const WorkFolder &) = delete;
  WorkFolder(WorkFolder &&) = delete;
  WorkFolder &operator=(WorkFolder &&) = delete;

  const std::filesystem::path &path() const { return path_; }

private:
  std::filesystem::path path_;
};

// The changes that give a program the display, the work folder as home, no
// session bus, and nothing that would choose a renderer for it; then the
// extra ones.
testbed::EnvironmentChanges
subject_environment(const std::string &display,
                    const std::filesystem::path &work,
                    const testbed::EnvironmentChanges &extra = {});

} // namespace vortema::bench
