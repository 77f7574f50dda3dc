#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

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

// The runner's environment, with the given display, the work folder as home,
// no session bus, and nothing that would choose a renderer for the program;
// then the extra variables.
std::vector<std::string> subject_environment(
    const std::string &display, const std::filesystem::path &work,
    const std::vector<std::pair<std::string, std::string>> &extra = {});

} // namespace vortema::bench
