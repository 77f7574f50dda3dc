/*
 * Checks the order in which folders for scratch files are tried, and that unset and empty
 * variables count alike.
 */
#include "scratch_folders.h"

#include <gtest/gtest.h>

namespace vortema {
namespace {

struct FolderCase {
  const char *tmpdir;
  const char *runtime_folder;
  std::vector<std::string> candidates;
};

TEST(ScratchFolders, TemporaryFolderThenRuntimeFolderThenTmp) {
  // "/tmp" closes the list unless it is there already: given as tmpdir it keeps its first place
  // and is not repeated. Two equal folders likewise give one entry.
  const FolderCase cases[] = {
      {"/var/tmp/me",
       "/run/user/1000",
       {"/var/tmp/me", "/run/user/1000", "/tmp"}},
      {nullptr, "/run/user/1000", {"/run/user/1000", "/tmp"}},
      {"", "", {"/tmp"}},
      {nullptr, nullptr, {"/tmp"}},
      {"/tmp", "/run/user/1000", {"/tmp", "/run/user/1000"}},
      {"/run/user/0", "/run/user/0", {"/run/user/0", "/tmp"}},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(scratch_folder_candidates(c.tmpdir, c.runtime_folder),
              c.candidates)
        << (c.tmpdir ? c.tmpdir : "(unset)") << ", "
        << (c.runtime_folder ? c.runtime_folder : "(unset)");
  }
}

} // namespace
} // namespace vortema
