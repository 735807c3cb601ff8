#include "polarfiles/atomicfile.h"

#include <gtest/gtest.h>

#include "polarfiles/tempfolder.h"

namespace halvane {
namespace {

using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

TEST(AtomicFile, ReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  TempFolder folder;
  const auto path = folder.path() / "a.pl";
  writeBytes(path, "old contents");
  ASSERT_FALSE(writeFileAtomically(path, "new").has_value());
  EXPECT_EQ(readBytes(path), "new");
  ASSERT_FALSE(writeFileAtomically(path, "").has_value());
  EXPECT_EQ(readBytes(path), "");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(AtomicFile, FailuresNameThePathAndKeepTheOldFile) {
  TempFolder folder;
  writeBytes(folder.path() / "plain", "x");
  const auto target = folder.path() / "a.pl";
  writeBytes(target, "old");
  std::filesystem::create_directories(folder.path() / "full" / "inside");

  struct Case {
    const char *legend;
    std::filesystem::path path;
  };
  const std::vector<Case> cases = {
      {"parent is a regular file", folder.path() / "plain" / "a.pl"},
      {"parent is missing", folder.path() / "missing" / "a.pl"},
      {"target is a folder that is not empty", folder.path() / "full"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.legend);
    const auto problem = writeFileAtomically(c.path, "new");
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->path, c.path);
    EXPECT_FALSE(problem->reason.empty());
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "full" / "inside"));
  EXPECT_FALSE(std::filesystem::exists(folder.path() / ".full.tmp"));

  std::filesystem::create_directory(folder.path() / ".a.pl.tmp");
  EXPECT_TRUE(writeFileAtomically(target, "new").has_value());
  EXPECT_EQ(readBytes(target), "old");
}

}  // namespace
}  // namespace halvane
