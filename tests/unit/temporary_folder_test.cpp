/*
 * Runs a table of environments through temporary_folder_in_place_of and compares the replacement
 * folder it returns. Whether a folder is writable is answered from each case's own set, so the
 * expected results don't depend on the folders of the machine.
 */
#include "temporary_folder.h"

#include <gtest/gtest.h>

#include <set>

namespace vortema {
namespace {

struct FolderCase {
  const char *tmpdir;
  const char *runtime_folder;
  std::set<std::string> writable;
  // Empty both when the current folder will do and when no candidate is writable; this value alone
  // doesn't tell the two apart.
  std::optional<std::string> in_place;
};

TEST(TemporaryFolder, GivesWayToTheRuntimeFolderThenTmpOnlyWhereItMust) {
  const FolderCase cases[] = {
      // The folder named will do.
      {"/var/tmp/me", "/run/user/1000", {"/var/tmp/me", "/tmp"}, std::nullopt},
      {nullptr, "/run/user/1000", {"/tmp", "/run/user/1000"}, std::nullopt},
      {"", "/run/user/1000", {"/tmp"}, std::nullopt},
      // It will not: the runtime folder, then /tmp.
      {"/missing",
       "/run/user/1000",
       {"/run/user/1000", "/tmp"},
       "/run/user/1000"},
      {"/missing", "/run/user/1000", {"/tmp"}, "/tmp"},
      {"/missing", nullptr, {"/tmp"}, "/tmp"},
      {"/missing", "", {"/tmp"}, "/tmp"},
      {nullptr, "/run/user/1000", {"/run/user/1000"}, "/run/user/1000"},
      // None will: nothing changes.
      {"/missing", "/run/user/1000", {}, std::nullopt},
      {nullptr, nullptr, {}, std::nullopt},
  };
  for (const auto &c : cases) {
    // Paths are looked up as exact strings: "/tmp/" would not match "/tmp".
    const auto writable = [&](const std::string &path) {
      return c.writable.contains(path);
    };
    EXPECT_EQ(
        temporary_folder_in_place_of(c.tmpdir, c.runtime_folder, writable),
        c.in_place)
        << (c.tmpdir ? c.tmpdir : "(unset)") << ", "
        << (c.runtime_folder ? c.runtime_folder : "(unset)");
  }
}

} // namespace
} // namespace vortema
