/*
 * Tests saving a file by writing a temporary file beside the target and renaming it into place, so
 * that the target holds either its old bytes or all of the new ones. Around that it checks which
 * targets are refused, which mode the new file gets, how leftovers of interrupted saves are
 * cleared, and renaming onto names that must be free. Failures come back as an optional problem
 * with a kind, a path and a reason, and an empty optional means success. The tests work on real
 * files in a temporary folder and count its entries to find anything left behind.
 */
#include "files/atomicfile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "polarfiles/polarfile.h"
#include "polarfiles/tempfolder.h"
#include "support/hostilefiles.h"

namespace halvane {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

// Counts hidden names too, so a forgotten temporary file shows up in the number. Subfolders count
// as one entry and are not entered.
std::size_t entriesIn(const fs::path &folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto &entry : fs::directory_iterator(folder)) ++n;
  return n;
}

fs::perms permissionsOf(const fs::path &path) { return fs::status(path).permissions(); }

// Writing no bytes is a valid save: it leaves an empty file rather than the old contents. The
// single entry at the end shows that both saves took their temporary files away.
TEST(AtomicFile, ReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  TempFolder folder;
  const auto path = folder.path() / "a.pl";
  writeBytes(path, "old contents");
  ASSERT_FALSE(writeFileAtomically(path, "new").has_value());
  EXPECT_EQ(readBytes(path), "new");
  ASSERT_FALSE(writeFileAtomically(path, "").has_value());
  EXPECT_EQ(readBytes(path), "");
  EXPECT_EQ(entriesIn(folder.path()), 1u);
}

// Three writers are filled first and committed in one call. The refused one in the middle must not
// keep the one after it from replacing its target.
TEST(AtomicFile, WritersCommittedTogetherEachReplaceTheirTargetOrFailAlone) {
  TempFolder folder;
  fs::create_directory(folder.path() / "ocpn");
  fs::create_directory(folder.path() / "taken.pol");  // a folder at the name: refused
  writeBytes(folder.path() / "a.pl", "old");
  AtomicFileWriter polar(folder.path() / "a.pl");
  AtomicFileWriter refused(folder.path() / "taken.pol");
  AtomicFileWriter exported(folder.path() / "ocpn" / "a.pol");
  polar.write("new polar");
  refused.write("lost");
  exported.write("new export");
  // The problems come back in the order of this array, one for each writer, empty where the commit
  // went through.
  AtomicFileWriter *const writers[] = {&polar, &refused, &exported};
  const auto problems = AtomicFileWriter::commitTogether(writers);
  ASSERT_EQ(problems.size(), 3u);
  EXPECT_FALSE(problems[0].has_value());
  ASSERT_TRUE(problems[1].has_value());
  EXPECT_EQ(problems[1]->kind, FileProblemKind::refused);
  EXPECT_FALSE(problems[2].has_value());
  EXPECT_EQ(readBytes(folder.path() / "a.pl"), "new polar");
  EXPECT_EQ(readBytes(folder.path() / "ocpn" / "a.pol"), "new export");
  EXPECT_TRUE(fs::is_directory(folder.path() / "taken.pol"));
  // The three entries are a.pl, the folder ocpn and the folder taken.pol.
  EXPECT_EQ(entriesIn(folder.path()), 3u);  // no temporary file left beside them
  EXPECT_EQ(entriesIn(folder.path() / "ocpn"), 1u);
}

// Whatever stands at the target's name, the write either replaces a file (or a link) with the
// new bytes or refuses and leaves everything as it was.
TEST(AtomicFile, HostileTargetsAreRefusedOrReplacedNeverWrittenThrough) {
  TempFolder folder;
  const fs::path outside = folder.path() / "outside.txt";  // what a planted link points at
  writeBytes(outside, "precious");
  const fs::path input = folder.path() / "input.pl";
  writeBytes(input, "the input");
  // Files the write must not replace. They are recognised by the file itself and not by its name,
  // since a hard link under another name is refused as well.
  const std::vector<fs::path> inputs = {input};

  struct Case {
    const char *legend;
    // Called inside the loop, so each target appears only just before its own write, in a folder
    // that already holds what the earlier rows left.
    std::function<fs::path()> make;  // makes the target, returns its path
    std::optional<FileProblemKind> problem;
  };
  // Three outcomes are told apart: no problem where a link or a free name is replaced, refused
  // where something other than a plain file, an input or an unusable name stands there, and
  // cannotCreate where the folder is missing or is no folder.
  const std::vector<Case> cases = {
      {"a symbolic link is replaced, its destination untouched",
       [&] {
         fs::create_symlink(outside, folder.path() / "link.pl");
         return folder.path() / "link.pl";
       },
       std::nullopt},
      {"a dangling link is replaced too",
       [&] {
         fs::create_symlink(folder.path() / "nowhere", folder.path() / "dangling.pl");
         return folder.path() / "dangling.pl";
       },
       std::nullopt},
      {"a link planted at the old temporary name is never followed",
       [&] {
         fs::create_symlink(outside, folder.path() / ".planted.pl.tmp");
         return folder.path() / "planted.pl";
       },
       std::nullopt},
      {"a FIFO",
       [&] {
         testing::makeFifo(folder.path() / "fifo.pl");
         return folder.path() / "fifo.pl";
       },
       FileProblemKind::refused},
      {"a device",
       [&] {
         const fs::path device = folder.path() / "device.pl";
         // Making a device node usually takes root's rights. Without them /dev/full serves, a
         // character device that Linux provides.
         return testing::makeDevice(device) ? device : fs::path("/dev/full");
       },
       FileProblemKind::refused},
      {"a socket",
       [&] {
         testing::makeSocket(folder.path() / "socket.pl");
         return folder.path() / "socket.pl";
       },
       FileProblemKind::refused},
      {"a folder",
       [&] {
         fs::create_directories(folder.path() / "folder.pl" / "inside");
         return folder.path() / "folder.pl";
       },
       FileProblemKind::refused},
      {"the input itself", [&] { return input; }, FileProblemKind::refused},
      {"a hard link to the input",
       [&] {
         fs::create_hard_link(input, folder.path() / "same.pl");
         return folder.path() / "same.pl";
       },
       FileProblemKind::refused},
      {"a name holding a NUL byte",
       [&] { return folder.path() / std::string("nul\0outside.txt", 16); },
       FileProblemKind::refused},
      {"a missing folder", [&] { return folder.path() / "missing" / "a.pl"; },
       FileProblemKind::cannotCreate},
      {"a file for a folder", [&] { return outside / "a.pl"; }, FileProblemKind::cannotCreate},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.legend);
    const fs::path target = c.make();
    // Looks at the name itself without following a link, so the type can be compared after a
    // refusal.
    const auto before = fs::symlink_status(target).type();
    const auto problem = writeFileAtomically(target, "new", inputs);
    // Checked for every row before the outcome is looked at: neither a replaced link nor a refusal
    // may change the file behind the link or the input.
    EXPECT_EQ(readBytes(outside), "precious");
    EXPECT_EQ(readBytes(input), "the input");
    if (!c.problem) {
      ASSERT_FALSE(problem) << problem->reason;
      // Without following links, a regular file here means that the link itself is gone and not
      // that its destination was written.
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(target)));
      EXPECT_EQ(readBytes(target), "new");
      continue;
    }
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind, *c.problem) << problem->reason;
    EXPECT_EQ(problem->path, target);
    EXPECT_FALSE(problem->reason.empty());
    // The check on its own must agree with the write, so a caller can ask about a target and get
    // the same problem that saving would give. The type is compared after both calls, so neither
    // may disturb what stands there.
    EXPECT_EQ(writeTargetProblem(target, inputs), problem);
    EXPECT_EQ(fs::symlink_status(target).type(), before);
  }
  EXPECT_TRUE(fs::is_directory(folder.path() / "folder.pl" / "inside"));
  for (const auto &entry : fs::directory_iterator(folder.path())) {
    const std::string name = entry.path().filename().string();
    // The one .tmp name allowed is the link planted by the test itself; any other would be a
    // leftover of a write, whether it succeeded or was refused.
    EXPECT_FALSE(name.ends_with(".tmp") && name != ".planted.pl.tmp") << name;
  }
}

// A rename puts a new file at the name, with a mode of its own, so the old mode has to be carried
// over on purpose. Mode 0640 is an unlikely default, which makes a lost mode visible.
TEST(AtomicFile, KeepsTheModeOfTheFileItReplaces) {
  TempFolder folder;
  const fs::path path = folder.path() / "a.pl";
  writeBytes(path, "old");
  ::chmod(path.c_str(), 0640);
  ASSERT_FALSE(writeFileAtomically(path, "new"));
  EXPECT_EQ(permissionsOf(path),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A read-only file the user owns is kept as it is; root may write it and so replaces it,
  // keeping its mode.
  ::chmod(path.c_str(), 0444);
  const auto problem = writeFileAtomically(path, "newer");
  // Permission bits do not stop root from writing, so the outcome depends on who runs the test.
  // The mode expected at the end, 0444, holds either way.
  if (testing::runningAsRoot()) {
    EXPECT_FALSE(problem);
  } else {
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind, FileProblemKind::cannotCreate);
    EXPECT_EQ(readBytes(path), "new");
  }
  EXPECT_EQ(permissionsOf(path),
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

// Renaming over a file needs write permission on the folder only, so a read-only file could be
// replaced without complaint. The save therefore has to look at the file's own permission, and
// this folder is opened up so that nothing else can cause the refusal.
TEST(AtomicFile, AFileTheUserMayNotWriteStaysAsItIs) {
  TempFolder folder;
  const fs::path path = folder.path() / "a.pl";
  writeBytes(path, "old");
  testing::openToEveryone(folder.path());
  ::chmod(path.c_str(), 0444);
  // As a user without root's rights, in a folder where that user may create files.
  const int result = testing::runUnprivileged([&] {
    const auto problem = writeFileAtomically(path, "new");
    if (!problem) return 1;
    if (problem->kind != FileProblemKind::cannotCreate || problem->reason.empty()) return 2;
    return 0;
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(readBytes(path), "old");
  EXPECT_EQ(entriesIn(folder.path()), 1u);
}

// A temporary name is a dot, the target's name, six characters and .tmp. A save removes only old,
// unlocked files that carry its own target's name, so of the four made here just the one with
// k1ll3d for Aria.pl goes.
TEST(AtomicFile, TemporaryFilesOfAKilledSaveGoAtTheNextSaveAndAreNeverListed) {
  TempFolder folder;
  const fs::path polars = folder.path() / "polaires";
  fs::create_directories(polars);
  const fs::path target = polars / "Aria.pl";
  writeBytes(target, std::string(1440, '\n'));
  // Left by a save killed before its rename two minutes ago, and one of another target.
  writeBytes(polars / ".Aria.pl.k1ll3d.tmp", "half");
  writeBytes(polars / ".Other.pl.k1ll3d.tmp", "half");
  // Access and modification time, both set two minutes back. Age is what separates an abandoned
  // file from one that another save has created but not locked yet.
  const struct timespec longAgo[2] = {{::time(nullptr) - 120, 0}, {::time(nullptr) - 120, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, (polars / ".Aria.pl.k1ll3d.tmp").c_str(), longAgo, 0), 0);
  // Just made by a save that has not locked it yet: it is not abandoned.
  writeBytes(polars / ".Aria.pl.n3wb0n.tmp", "");
  // A save in progress holds a lock on its temporary file.
  writeBytes(polars / ".Aria.pl.busy00.tmp", "in progress");
  // A lock taken with flock belongs to this opening of the file and not to the process, so the
  // save below meets it although it runs in the same process. It is held until the descriptor is
  // closed at the end.
  const int busy = ::open((polars / ".Aria.pl.busy00.tmp").c_str(), O_RDONLY);
  ASSERT_GE(busy, 0);
  ASSERT_EQ(::flock(busy, LOCK_EX), 0);

  PolarStore store = makePolarStore(folder.path());
  // Listed before the save, while all the temporary files are still there, so they must be kept
  // out by their names.
  ASSERT_FALSE(listPolars(store));
  EXPECT_EQ(store.polarList, std::vector<std::string>{"Aria"});
  ASSERT_FALSE(writeFileAtomically(target, "new"));
  EXPECT_FALSE(fs::exists(polars / ".Aria.pl.k1ll3d.tmp"));
  // The temporary file of another target is left alone, since only a save of that target may clear
  // it.
  EXPECT_TRUE(fs::exists(polars / ".Other.pl.k1ll3d.tmp"));
  EXPECT_TRUE(fs::exists(polars / ".Aria.pl.busy00.tmp"));
  EXPECT_TRUE(fs::exists(polars / ".Aria.pl.n3wb0n.tmp"));
  ::close(busy);
}

// File names are commonly limited to 255 bytes, and the usual temporary name is 12 longer than the
// target's: two dots, six characters and .tmp. Already at 248 that makes 260, so the name has to
// be shortened for all three lengths, while the final file keeps its full name.
TEST(AtomicFile, NamesNearTheHostLimitGetATemporaryNameThatFits) {
  TempFolder folder;
  for (const std::size_t length : {248u, 252u, 255u}) {
    SCOPED_TRACE(length);
    const fs::path path = folder.path() / std::string(length, 'x');
    ASSERT_FALSE(writeFileAtomically(path, "new"));
    EXPECT_EQ(readBytes(path), "new");
  }
  // One file for each length: the shortened temporary names are gone and no target replaced
  // another.
  EXPECT_EQ(entriesIn(folder.path()), 3u);
}

// Both ways of renaming without replacing: the one-step rename, and the hard link with the old
// name removed that stands in where a file system cannot rename so.
TEST(AtomicFile, RenamesOnlyOntoAFreeNameAndNeverReplacesWhatIsThere) {
  using Rename = std::optional<FileProblem> (*)(const fs::path &, const fs::path &);
  using Way = std::pair<const char *, Rename>;
  // The linking way is called directly, because on a file system that can rename in one step it
  // would otherwise not be reached. Each way gets a folder of its own, so New.pl is free again for
  // the second.
  for (const auto &[legend, rename] :
       {Way{"one step", &renameWithoutReplacing}, Way{"hard link", &renameByLinking}}) {
    SCOPED_TRACE(legend);
    TempFolder folder;
    const fs::path from = folder.path() / "Old.pl";
    writeBytes(from, "old");
    ASSERT_FALSE(rename(from, folder.path() / "New.pl"));
    // Looks without following links, so anything at all left under the old name would be seen.
    EXPECT_FALSE(fs::exists(fs::symlink_status(from)));
    EXPECT_EQ(readBytes(folder.path() / "New.pl"), "old");

    // Whatever is at the new name stays as it is, and so does the file to rename.
    writeBytes(from, "old");
    writeBytes(folder.path() / "file.pl", "someone else's");
    // A test for existence that follows links would call this name free, so the dangling link
    // shows that the name itself is what counts.
    fs::create_symlink(folder.path() / "nowhere", folder.path() / "dangling.pl");
    fs::create_directory(folder.path() / "folder.pl");
    // New.pl is taken by the successful rename above, so a second rename onto the same name must
    // be refused.
    for (const char *taken : {"file.pl", "dangling.pl", "folder.pl", "New.pl"}) {
      SCOPED_TRACE(taken);
      const auto problem = rename(from, folder.path() / taken);
      ASSERT_TRUE(problem);
      EXPECT_EQ(problem->kind, FileProblemKind::refused) << problem->reason;
      // The hard link way removes the old name as its last step, which must not happen when the
      // new name could not be made.
      EXPECT_EQ(readBytes(from), "old");
    }
    EXPECT_EQ(readBytes(folder.path() / "file.pl"), "someone else's");
    EXPECT_EQ(readBytes(folder.path() / "New.pl"), "old");
    EXPECT_TRUE(fs::is_symlink(folder.path() / "dangling.pl"));
    // Had the rename gone through the dangling link, its destination would exist now.
    EXPECT_FALSE(fs::exists(folder.path() / "nowhere"));

    // A missing file is no refusal: nothing was there to rename.
    const auto missing = rename(folder.path() / "Missing.pl", folder.path() / "Free.pl");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->kind, FileProblemKind::failed);
    // A failed rename must not leave anything at the free name, not even a link.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.path() / "Free.pl")));
  }
}

}  // namespace
}  // namespace halvane
